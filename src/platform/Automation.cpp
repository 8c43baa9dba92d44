/*
 * Turns scripted actions into injected input followed by App::Step, so a caller reads the screen
 * back only after the input has had a frame to act. Queries look the node up by name on each call
 * and judge its current state, so no node pointer is kept between frames. TapNode joins the two
 * sides: it finds the node, checks that it shows and can be reached, then taps the middle of its
 * visible part. The dump functions walk the layer trees to explain a failed lookup.
 */
#include "platform/Automation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace chess::platform {

// All three events go in before the one step, so press and release share a frame; Drag puts frames
// between them.
void Automation::Tap(Vec2 canvas) {
    app_.InjectMove(canvas);
    app_.InjectPress(canvas);
    app_.InjectRelease(canvas);
    app_.Step();
}

bool Automation::TapNode(const std::string& name, std::string* error) {
    Node* node = Find(name);
    if (node == nullptr) {
        if (error != nullptr) *error = "no node named \"" + name + "\"";
        return false;
    }
    if (!IsVisible(name)) {
        if (error != nullptr) *error = "node \"" + name + "\" is not visible";
        return false;
    }
    // The rectangle is clipped before its centre is taken, so a node partly off the canvas is
    // tapped where it shows: from x -40 with a width of 100 it keeps 0 to 60 and is tapped at 30.
    const DrawState state = node->ComputeDrawState();
    Rect rect = state.ToCanvas(node->LocalRect());
    if (state.clip) rect = rect.Intersect(*state.clip);
    rect = rect.Intersect({0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
    // The tap must reach the node (or the control it is part of), not something over it.
    Node* hit = app_.HitTest(rect.Center());
    // Walking up from the node accepts a label inside the button that was hit; walking up from the
    // hit accepts a child lying on the node. No hit at all also counts as reached, so hit is not
    // null where its path is printed.
    bool reaches = hit == nullptr;
    for (const Node* n = node; n != nullptr && !reaches; n = n->Parent()) reaches = n == hit;
    for (const Node* n = hit; n != nullptr && !reaches; n = n->Parent()) reaches = n == node;
    if (!reaches) {
        if (error != nullptr)
            *error = "node \"" + name + "\" is covered by \"" + hit->Path() + "\"";
        return false;
    }
    Tap(rect.Center());
    return true;
}

void Automation::Drag(Vec2 from, Vec2 to, float seconds) {
    // At least two moves, even for zero seconds; the default 0.2 s in frames of 0.05 s gives four.
    const int steps =
        std::max(2, static_cast<int>(std::ceil(seconds / app_.Config().frameSeconds)));
    app_.InjectMove(from);
    app_.InjectPress(from);
    app_.Step();
    // The last pass has i equal to steps, so the pointer spends a frame at the end point before
    // the release.
    for (int i = 1; i <= steps; ++i) {
        app_.InjectMove(Lerp(from, to, static_cast<float>(i) / steps));
        app_.Step();
    }
    app_.InjectRelease(to);
    app_.Step();
}

void Automation::Type(const std::string& text) {
    app_.InjectText(text);
    app_.Step();
}

void Automation::PressKey(Key key) {
    app_.InjectKey(key);
    app_.Step();
}

void Automation::Advance(float seconds) {
    const float frame = app_.Config().frameSeconds;
    // A small tolerance so that 0.5 s at 60 frames a second is 30 frames, not 31.
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / frame - 1e-3f))));
}

void Automation::AdvanceInRealTime(float seconds) {
    const float frame = app_.Config().frameSeconds;
    const int count = std::max(1, static_cast<int>(std::ceil(seconds / frame - 1e-3f)));
    const auto frameDuration = std::chrono::duration<float>(frame);
    // Deadlines add up from one starting time, so a slow frame does not delay the later ones:
    // sleep_until returns at once for a deadline already past.
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameDuration);
        std::this_thread::sleep_until(next);
        app_.Step();
    }
}

void Automation::Frames(int count) {
    for (int i = 0; i < count; ++i) app_.Step();
}

Node* Automation::Find(const std::string& name) const { return app_.FindNode(name); }

std::optional<std::string> Automation::ReadText(const std::string& name) const {
    const Node* node = Find(name);
    if (node == nullptr) return std::nullopt;
    return node->ReadText();
}

bool Automation::IsVisible(const std::string& name) const {
    const Node* node = Find(name);
    if (node == nullptr || !node->ActiveInHierarchy() || node->IsDestroyed()) return false;
    // A label with no text shows nothing.
    if (const auto* label = dynamic_cast<const Text*>(node);
        label != nullptr && label->text.empty())
        return false;
    const DrawState state = node->ComputeDrawState();
    if (state.alpha <= 0.001f) return false;
    Rect rect = state.ToCanvas(node->LocalRect());
    // A label without a size still shows its text around its position.
    if (rect.w <= 0.0f) rect = {rect.x - 0.5f, rect.y, 1.0f, rect.h};
    // An empty side would fail the test below even on screen, so it becomes one unit centred on
    // the position: a label without a size at (100, 50) is tested as 1 by 1 from (99.5, 49.5).
    if (rect.h <= 0.0f) rect = {rect.x, rect.y - 0.5f, rect.w, 1.0f};
    if (state.clip) rect = rect.Intersect(*state.clip);
    rect = rect.Intersect({0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
    return rect.w > 0.0f && rect.h > 0.0f;
}

float Automation::Opacity(const std::string& name) const {
    const Node* node = Find(name);
    return node == nullptr ? 0.0f : node->EffectiveOpacity();
}

bool Automation::IsInteractable(const std::string& name) const {
    const Node* node = Find(name);
    return node != nullptr && node->ActiveInHierarchy() && node->EffectiveInteractable();
}

bool Automation::Screenshot(const std::filesystem::path& file) { return app_.SaveScreenshot(file); }

namespace {

void Dump(const Node& node, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.TypeName() << " \"" << node.name
        << "\"";
    const Rect rect = node.CanvasRect();
    // The precision stays set on the stream: an opacity raises it to 2, so each node must set it
    // back to 0 before its coordinates.
    out << std::fixed << std::setprecision(0) << " at " << rect.x << "," << rect.y << " size "
        << rect.w << "x" << rect.h;
    if (!node.active) out << " inactive";
    if (node.opacity != 1.0f) out << std::setprecision(2) << " opacity " << node.opacity;
    if (!node.interactable) out << " not-interactable";
    if (node.drawOrder != 0) out << " order " << node.drawOrder;
    const std::string text = node.ReadText();
    if (!text.empty()) out << " text \"" << text << "\"";
    out << '\n';
    for (const auto& child : node.Children()) {
        if (!child->IsDestroyed()) Dump(*child, depth + 1, out);
    }
}

// Tests the descendants of the node, not the node itself. Several words can match the same path,
// so the caller removes duplicates.
void CollectMatches(const Node& node, const std::string& part, std::vector<std::string>& out) {
    for (const auto& child : node.Children()) {
        if (child->name.find(part) != std::string::npos) out.push_back(child->Path());
        CollectMatches(*child, part, out);
    }
}

}  // namespace

std::string Automation::DumpTree(const Node* root) const {
    std::ostringstream out;
    if (root != nullptr) {
        Dump(*root, 0, out);
        return out.str();
    }
    // The scene layer is printed even when empty; the other layers appear only when they hold
    // something.
    Dump(app_.LayerRoot(Layer::Scene), 0, out);
    for (Layer layer : {Layer::Popups, Layer::Dropdowns, Layer::Ads, Layer::Toast}) {
        Node& node = app_.LayerRoot(layer);
        if (!node.Children().empty()) Dump(node, 0, out);
    }
    return out.str();
}

std::string Automation::DescribeAround(const std::string& name) const {
    const Node* node = Find(name);
    if (node != nullptr) {
        const Node* parent = node->Parent();
        if (parent == nullptr) return "around " + node->Path() + ":\n" + DumpTree(node);
        // The parent line and the nearest siblings (with their subtrees), not the whole screen.
        std::ostringstream out;
        out << "around " << node->Path() << ":\n"
            << parent->TypeName() << " \"" << parent->name << "\"\n";
        const auto& siblings = parent->Children();
        size_t index = 0;
        while (index < siblings.size() && siblings[index].get() != node) ++index;
        // Up to four siblings on each side are shown: index 6 of 20 gives 2 to 10. The test comes
        // before the subtraction because size_t would wrap below zero for an index under 4.
        const size_t first = index > 4 ? index - 4 : 0;
        const size_t last = std::min(siblings.size(), index + 5);
        if (first > 0) out << "  ...\n";
        for (size_t i = first; i < last; ++i) {
            if (siblings[i]->IsDestroyed()) continue;
            std::ostringstream sub;
            Dump(*siblings[i], 1, sub);
            out << sub.str();
        }
        if (last < siblings.size()) out << "  ...\n";
        return out.str();
    }
    // Names sharing a word (of three letters or more) with the one asked for.
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, so it is stored like the others: "Main/Play Ok" gives
    // "Main" and "Play", while "Ok" is too short.
    for (char c : name + " ") {
        if (c == ' ' || c == '/') {
            if (word.size() >= 3) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    std::vector<std::string> matches;
    for (const std::string& part : words) {
        for (Layer layer :
             {Layer::Scene, Layer::Popups, Layer::Dropdowns, Layer::Ads, Layer::Toast}) {
            CollectMatches(app_.LayerRoot(layer), part, matches);
        }
    }
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    std::string text = "no node named \"" + name + "\"\n";
    if (!matches.empty()) {
        text += "similar names:\n";
        for (size_t i = 0; i < matches.size() && i < 12; ++i) text += "  " + matches[i] + "\n";
        return text;
    }
    return text + "tree:\n" + DumpTree();
}

}  // namespace chess::platform
