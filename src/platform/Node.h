#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace chess::platform {

class Graphics;

// Where a node is drawn this frame: its accumulated transform, opacity, clip and input flags.
struct DrawState {
    Vec2 origin;             // canvas position of the node's local (0, 0)
    Vec2 scale{1.0f, 1.0f};  // canvas units per local unit
    float alpha = 1.0f;
    std::optional<Rect> clip;  // canvas rectangle drawing and hits are limited to
    bool interactable = true;
    bool blocksInput = true;

    Vec2 ToCanvas(Vec2 local) const { return origin + scale * local; }
    // The canvas rectangle of a local rectangle (a negative scale mirrors, the rect stays upright).
    Rect ToCanvas(const Rect& local) const;
};

// Stacks the active children of a node one after the other, along an axis, and fits the node's
// length on that axis to them. Lists, move strips and button rows use it.
struct ListLayout {
    enum class Axis { Vertical, Horizontal };
    enum class Align { Start, Center, End };
    Axis axis = Axis::Vertical;
    float spacing = 0.0f;
    float paddingStart = 0.0f;
    float paddingEnd = 0.0f;
    Align crossAlign = Align::Center;
    bool fitLength = true;
};

// One element of the retained node tree. Position, scale, size and pivot are in the parent's
// units; size and pivot give the node's own rectangle (pivot 0..1 inside it, default centre).
// A node owns its children. Group state (opacity, interactable, blocks-input, active) applies to
// the whole subtree. Drawing follows tree order, except that the drawable nodes inside a sort
// group (the scene root, a popup, any node with sortGroup) are ordered by drawOrder first; a
// nested sort group takes its place in its parent group as a whole.
// Limitation: no rotation; a negative scale mirrors positions, not pictures.
class Node {
public:
    explicit Node(std::string nodeName = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    int drawOrder = 0;
    bool active = true;
    float opacity = 1.0f;      // group opacity, multiplies down the subtree
    bool interactable = true;  // false: the subtree's controls ignore presses (still block them)
    bool blocksInput = true;   // false: presses pass through the subtree
    bool hitTarget = false;    // the node's rectangle takes presses
    bool sortGroup = false;
    bool clipChildren = false;  // children are drawn and hit only inside the node's rectangle
    Color color;                // fill, tint or text colour, by kind
    std::optional<ListLayout> layout;

    // Tree.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = node.get();
        AddChild(std::move(node));
        return raw;
    }
    Node* AddChild(std::unique_ptr<Node> child);
    // Moves this node under another parent (keeps its local placement).
    void SetParent(Node& newParent);
    // Takes this node out of its parent; the caller owns it.
    std::unique_ptr<Node> Detach();
    // Removal takes effect at the end of the frame, so a node may destroy itself from its own
    // handler. Until then it is inactive.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return destroyed_; }
    // Removes destroyed nodes of this subtree now.
    void PurgeDestroyed();
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    void MoveToFront();  // last among siblings: drawn last, hit first
    // The first descendant with this name, depth first (nodes being destroyed are skipped).
    Node* Find(std::string_view nodeName) const;
    template <class T>
    T* FindAs(std::string_view nodeName) const {
        return dynamic_cast<T*>(Find(nodeName));
    }
    // "Parent/Child/Grandchild" names nodes along a path of descendants (gaps allowed).
    Node* FindPath(std::string_view path) const;
    std::string Path() const;

    // State through the ancestors.
    bool ActiveInHierarchy() const;
    float EffectiveOpacity() const;
    bool EffectiveInteractable() const;
    DrawState ComputeDrawState() const;
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    Rect CanvasRect() const;
    Vec2 CanvasPosition() const { return ComputeDrawState().origin; }
    // A canvas point in this node's local units.
    Vec2 ToLocal(Vec2 canvasPoint) const;

    // Routines and tweens owned by the node watch this token and stop when it dies.
    std::weak_ptr<void> AliveToken() const { return alive_; }

    // Drawing.
    virtual bool Draws() const { return false; }
    virtual void Draw(Graphics&, const DrawState&) {}
    virtual std::string_view TypeName() const { return "Node"; }
    // What a test reads as this node's text (a label's text, a field's value, a button's caption).
    virtual std::string ReadText() const;

    // Input, delivered by the app to the topmost hit target.
    virtual void OnPress(Vec2) {}
    virtual void OnRelease(Vec2, bool /*over*/) {}
    virtual void OnClick() {}
    virtual bool HandlesDrag() const { return false; }
    virtual void OnDrag(Vec2 /*canvasDelta*/) {}
    virtual void OnDragEnd() {}
    virtual void OnWheel(float /*steps*/) {}
    virtual bool TakesFocus() const { return false; }
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnTextInput(std::string_view) {}
    virtual void OnKey(int /*key*/) {}

    // Called every frame for active nodes, children after their parent.
    virtual void Update(float /*gameDelta*/, float /*realDelta*/) {}

    // Positions the children of a node with a ListLayout; children first.
    static void UpdateLayout(Node& node);

protected:
    void SetHitTarget(bool value) { hitTarget = value; }

private:
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::shared_ptr<int> alive_;
    bool destroyed_ = false;
};

// A flat coloured rectangle, optionally with rounded corners and a border.
class Quad : public Node {
public:
    explicit Quad(std::string nodeName = {}, Vec2 quadSize = {}, Color fill = Color());
    float cornerRadius = 0.0f;
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0.0f;

    bool Draws() const override { return true; }
    void Draw(Graphics& graphics, const DrawState& state) override;
    std::string_view TypeName() const override { return "Quad"; }

protected:
    // The quad's shape with another fill (pressed and refused looks of controls).
    void DrawWithFill(Graphics& graphics, const DrawState& state, const Color& fill);
};

// A list of triangles in local units, one colour.
class Mesh : public Node {
public:
    explicit Mesh(std::string nodeName = {});
    std::vector<Vec2> vertices;
    std::vector<int> indices;  // three per triangle

    bool Draws() const override { return !indices.empty(); }
    void Draw(Graphics& graphics, const DrawState& state) override;
    std::string_view TypeName() const override { return "Mesh"; }
};

// The flattened drawing order of a tree: what is drawn, back to front, and with which state.
struct DrawItem {
    Node* node;
    DrawState state;
};
void CollectDrawList(Node& root, const DrawState& rootState, std::vector<DrawItem>& out);

}  // namespace chess::platform
