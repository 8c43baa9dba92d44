/*
 * Keeps the tree of nodes, places them on the canvas and flattens them into a drawing order.
 * Placement flows from the root down: ChildState folds a node's own values into its parent's
 * DrawState, and both ComputeDrawState and the draw list go through it, so single queries and
 * drawing apply the same rules. Destroy only marks a node; the tree walks for searching, layout
 * and drawing skip marked nodes until PurgeDestroyed frees them. UpdateLayout writes sizes and
 * positions, so states computed before it can be out of date.
 */
#include "platform/Node.h"

#include <algorithm>
#include <functional>

#include "platform/Graphics.h"

namespace chess::platform {

Rect DrawState::ToCanvas(const Rect& local) const {
    // Either corner may end up on the left or top under a negative scale, hence the min and abs.
    // With origin 200 and scale -1, a local x of -50 and width 100 map to 250 and 150, giving x
    // 150 and width 100.
    const Vec2 a = ToCanvas(Vec2{local.x, local.y});
    const Vec2 b = ToCanvas(Vec2{local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

namespace {

DrawState ChildState(const Node& parent, const DrawState& parentState, const Node& child) {
    DrawState state;
    state.origin = parentState.ToCanvas(child.position);
    state.scale = parentState.scale * child.scale;
    state.alpha = parentState.alpha * child.opacity;
    state.clip = parentState.clip;
    // The parent's rectangle limits its children, not the parent's own drawing. Nested clips
    // intersect, so an inner one can only narrow the outer.
    if (parent.clipChildren) {
        const Rect own = parentState.ToCanvas(parent.LocalRect());
        state.clip = state.clip ? state.clip->Intersect(own) : own;
    }
    state.interactable = parentState.interactable && child.interactable;
    state.blocksInput = parentState.blocksInput && child.blocksInput;
    return state;
}

}  // namespace

// The value behind the token is irrelevant; weak pointers to it expire once the node is gone.
Node::Node(std::string nodeName) : name(std::move(nodeName)), alive_(std::make_shared<int>(0)) {}

Node::~Node() = default;

Node* Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    if (parent_ == nullptr) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves out before the erase; erasing first would delete this node while its
            // method runs.
            std::unique_ptr<Node> self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::SetParent(Node& newParent) {
    if (parent_ == &newParent) return;
    // A node without a parent yields null here and stays where it is, since whoever holds it still
    // owns it.
    auto self = Detach();
    if (self) newParent.AddChild(std::move(self));
}

void Node::Destroy() {
    // The mark is separate from active, so setting active again does not bring the node back.
    destroyed_ = true;
    active = false;
}

void Node::DestroyChildren() {
    for (auto& child : children_) child->Destroy();
}

void Node::PurgeDestroyed() {
    // Marked children go first, along with their whole subtrees, so the recursion visits survivors
    // only. The node it is called on is not removed, even if marked.
    std::erase_if(children_, [](const std::unique_ptr<Node>& child) { return child->destroyed_; });
    for (auto& child : children_) child->PurgeDestroyed();
}

void Node::MoveToFront() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    // Rotating keeps the order of the others: A, B, C with A moved becomes B, C, A.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

Node* Node::Find(std::string_view nodeName) const {
    for (const auto& child : children_) {
        // Skipping a marked child hides its whole subtree too. Inactive nodes are still found.
        if (child->destroyed_) continue;
        if (child->name == nodeName) return child.get();
        if (Node* found = child->Find(nodeName)) return found;
    }
    return nullptr;
}

Node* Node::FindPath(std::string_view path) const {
    const Node* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Each part is searched below the previous match, and the first match is final: if the
        // first "Menu" holds no "Row", "Menu/Row" gives null even when a later "Menu" has one.
        Node* next = current->Find(part);
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

std::string Node::Path() const {
    std::string path = name;
    // Stops before the root, whose name is left out: Row in Menu under the root gives "Menu/Row".
    // For the root itself the result is its own name.
    for (const Node* n = parent_; n != nullptr && n->parent_ != nullptr; n = n->parent_) {
        path = n->name + "/" + path;
    }
    return path;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->active) return false;
    }
    return true;
}

float Node::EffectiveOpacity() const {
    float alpha = 1.0f;
    for (const Node* n = this; n != nullptr; n = n->parent_) alpha *= n->opacity;
    return alpha;
}

bool Node::EffectiveInteractable() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->interactable) return false;
    }
    return true;
}

DrawState Node::ComputeDrawState() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
    const Node* root = chain.back();
    DrawState state;
    state.origin = root->position;
    state.scale = root->scale;
    state.alpha = root->opacity;
    state.interactable = root->interactable;
    state.blocksInput = root->blocksInput;
    // The chain runs from this node up to the root, so it is walked backwards to hand each state
    // from parent to child.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        state = ChildState(*chain[i], state, *chain[i - 1]);
    }
    return state;
}

Rect Node::CanvasRect() const { return ComputeDrawState().ToCanvas(LocalRect()); }

Vec2 Node::ToLocal(Vec2 canvasPoint) const {
    const DrawState state = ComputeDrawState();
    const Vec2 d = canvasPoint - state.origin;
    // A zero scale has no inverse; that axis reads as 0 instead of dividing by zero.
    return {state.scale.x != 0 ? d.x / state.scale.x : 0.0f,
            state.scale.y != 0 ? d.y / state.scale.y : 0.0f};
}

std::string Node::ReadText() const { return {}; }

void Node::UpdateLayout(Node& node) {
    // Children first, because a nested list may change its own length, which this node then adds
    // up.
    for (auto& child : node.children_) {
        if (child->active) UpdateLayout(*child);
    }
    if (!node.layout) return;
    const ListLayout& list = *node.layout;
    const bool vertical = list.axis == ListLayout::Axis::Vertical;
    float length = list.paddingStart;
    int count = 0;
    for (auto& child : node.children_) {
        if (!child->active || child->destroyed_) continue;
        const float childLength = vertical ? child->size.y * std::abs(child->scale.y)
                                           : child->size.x * std::abs(child->scale.x);
        length += childLength + (count > 0 ? list.spacing : 0.0f);
        ++count;
    }
    length += list.paddingEnd;
    if (list.fitLength) (vertical ? node.size.y : node.size.x) = length;
    // Read after the fit, since the rectangle depends on the new size. Vertical, padding 10 at
    // both ends, spacing 5, heights 40 and 60: the length is 125, and with centred pivots the top
    // is -62.5 and the children sit at -32.5 and 22.5.
    const Rect own = node.LocalRect();
    float cursor = (vertical ? own.y : own.x) + list.paddingStart;
    for (auto& child : node.children_) {
        if (!child->active || child->destroyed_) continue;
        const Vec2 childSize{child->size.x * std::abs(child->scale.x),
                             child->size.y * std::abs(child->scale.y)};
        const float mainSize = vertical ? childSize.y : childSize.x;
        const float mainPivot = vertical ? child->pivot.y : child->pivot.x;
        const float crossSize = vertical ? childSize.x : childSize.y;
        const float crossPivot = vertical ? child->pivot.x : child->pivot.y;
        const float crossStart = vertical ? own.x : own.y;
        const float crossLength = vertical ? own.w : own.h;
        float cross = 0.0f;
        switch (list.crossAlign) {
            case ListLayout::Align::Start:
                cross = crossStart + crossPivot * crossSize;
                break;
            case ListLayout::Align::Center:
                cross = crossStart + (crossLength - crossSize) * 0.5f + crossPivot * crossSize;
                break;
            case ListLayout::Align::End:
                cross = crossStart + crossLength - crossSize + crossPivot * crossSize;
                break;
        }
        // A child's position is where its pivot lies, so the pivot's share of its size is added to
        // the leading edge.
        const float main = cursor + mainPivot * mainSize;
        child->position = vertical ? Vec2{cross, main} : Vec2{main, cross};
        cursor += mainSize + list.spacing;
    }
}

Quad::Quad(std::string nodeName, Vec2 quadSize, Color fill) : Node(std::move(nodeName)) {
    size = quadSize;
    color = fill;
}

void Quad::Draw(Graphics& graphics, const DrawState& state) {
    DrawWithFill(graphics, state, color);
}

void Quad::DrawWithFill(Graphics& graphics, const DrawState& state, const Color& fillColor) {
    const Rect rect = state.ToCanvas(LocalRect());
    // The smaller axis scale keeps corners and border even under unequal scaling: at 2 by 1, a
    // radius of 18 stays 18.
    const float radiusScale = std::min(std::abs(state.scale.x), std::abs(state.scale.y));
    Color fill = fillColor;
    fill.a *= state.alpha;
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        Color border = borderColor;
        border.a *= state.alpha;
        graphics.FillRoundedRectWithBorder(rect, fill, cornerRadius * radiusScale, border,
                                           borderWidth * radiusScale);
    } else {
        graphics.FillRect(rect, fill, cornerRadius * radiusScale);
    }
}

Mesh::Mesh(std::string nodeName) : Node(std::move(nodeName)) {}

void Mesh::Draw(Graphics& graphics, const DrawState& state) {
    std::vector<Vec2> canvas;
    canvas.reserve(vertices.size());
    // Vertices keep their order, so the indices stay valid for the converted list.
    for (const Vec2& v : vertices) canvas.push_back(state.ToCanvas(v));
    Color fill = color;
    fill.a *= state.alpha;
    graphics.DrawTriangles(canvas, indices, fill);
}

namespace {

struct Pending {
    int order;
    size_t sequence;
    Node* node;
    DrawState state;
    bool group;
};

// Appends the group's own node first, behind its contents whatever their drawOrder, then the
// sorted contents. A nested group is queued as one entry and expanded only after the sort, so its
// inner orders never mix with the outer ones: with A at 0, a popup at 5 holding a child at -3, and
// B at 1, the result is A, B, popup, child.
void CollectGroup(Node& group, const DrawState& groupState, std::vector<DrawItem>& out) {
    if (group.Draws() || group.hitTarget) out.push_back({&group, groupState});
    std::vector<Pending> items;
    size_t sequence = 0;
    std::function<void(Node&, const DrawState&)> visit = [&](Node& node, const DrawState& state) {
        for (const auto& child : node.Children()) {
            if (!child->active || child->IsDestroyed()) continue;
            DrawState childState = ChildState(node, state, *child);
            if (child->sortGroup) {
                items.push_back({child->drawOrder, sequence++, child.get(), childState, true});
                continue;
            }
            if (child->Draws() || child->hitTarget) {
                items.push_back({child->drawOrder, sequence++, child.get(), childState, false});
            }
            // Descends even when the child itself was not listed. Descendants sort on their own
            // drawOrder, so one with a lower value than its parent lands behind it.
            visit(*child, childState);
        }
    };
    visit(group, groupState);
    // The sort must be stable: equal orders keep tree order, which puts parents behind their
    // children.
    std::stable_sort(items.begin(), items.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (const Pending& item : items) {
        if (item.group) {
            CollectGroup(*item.node, item.state, out);
        } else {
            out.push_back({item.node, item.state});
        }
    }
}

}  // namespace

void CollectDrawList(Node& root, const DrawState& rootState, std::vector<DrawItem>& out) {
    // The walk below checks only children, so the root needs its own test.
    if (!root.active || root.IsDestroyed()) return;
    CollectGroup(root, rootState, out);
}

}  // namespace chess::platform
