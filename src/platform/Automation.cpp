#include "platform/Automation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace chess::platform {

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
    const DrawState state = node->ComputeDrawState();
    Rect rect = state.ToCanvas(node->LocalRect());
    if (state.clip) rect = rect.Intersect(*state.clip);
    rect = rect.Intersect({0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
    // The tap must reach the node (or the control it is part of), not something over it.
    Node* hit = app_.HitTest(rect.Center());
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
    const int steps =
        std::max(2, static_cast<int>(std::ceil(seconds / app_.Config().frameSeconds)));
    app_.InjectMove(from);
    app_.InjectPress(from);
    app_.Step();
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
    const DrawState state = node->ComputeDrawState();
    if (state.alpha <= 0.001f) return false;
    Rect rect = state.ToCanvas(node->LocalRect());
    // A label without a size still shows its text around its position.
    if (rect.w <= 0.0f) rect = {rect.x - 0.5f, rect.y, 1.0f, rect.h};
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

std::vector<std::string> Automation::SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            word.push_back(line[++i]);
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::optional<Key> Automation::ParseKey(const std::string& name) {
    static const std::pair<const char*, Key> KEYS[] = {{"F", Key::F},
                                                       {"f", Key::F},
                                                       {"Back", Key::Back},
                                                       {"Escape", Key::Back},
                                                       {"Backspace", Key::Backspace},
                                                       {"Delete", Key::Delete},
                                                       {"Left", Key::Left},
                                                       {"Right", Key::Right},
                                                       {"Home", Key::Home},
                                                       {"End", Key::End},
                                                       {"Enter", Key::Enter},
                                                       {"Tab", Key::Tab}};
    for (const auto& [text, key] : KEYS) {
        if (name == text) return key;
    }
    return std::nullopt;
}

namespace {

// The rest of a line after `count` words, with surrounding quotes removed: the text argument of
// type and expect-text, which may hold spaces.
std::string RestAfterWords(const std::string& line, size_t count) {
    size_t i = 0;
    for (size_t w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            else if (line[i] == '"')
                quoted = !quoted;
            ++i;
        }
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        const auto words = Automation::SplitWords(rest);
        if (words.size() == 1) return words[0];
    }
    return rest;
}

// A finite number and nothing else: "inf", "nan" and "1x" are refused.
bool ParseFloat(const std::string& text, float& value) {
    try {
        size_t used = 0;
        value = std::stof(text, &used);
        return used == text.size() && std::isfinite(value);
    } catch (...) {
        return false;
    }
}

// A double quote that opens a group and is never closed (escaped quotes do not count).
bool HasOpenQuote(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
    }
    return quoted;
}

// Longer waits than this are a slip of the keyboard, and their frame count would not fit.
constexpr float MAX_WAIT_SECONDS = 24.0f * 3600.0f;

}  // namespace

Automation::ScriptResult Automation::RunScript(std::istream& script, std::ostream& out) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message, const std::string& around = {}) {
        ScriptResult result{false, number, message};
        out << "line " << number << ": " << message << "\n";
        if (!around.empty()) out << DescribeAround(around);
        return result;
    };
    while (std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = SplitWords(line);
        if (words.empty() || words[0].starts_with("#")) continue;
        if (HasOpenQuote(line)) return fail("unterminated quote");
        const std::string& command = words[0];
        auto need = [&](size_t count) { return words.size() >= count + 1; };
        // Commands with numbers take exactly their arguments: a stray word is a mistake.
        auto exactly = [&](size_t count) { return words.size() == count + 1; };
        if (command == "tap") {
            float x = 0, y = 0;
            if (!exactly(2) || !ParseFloat(words[1], x) || !ParseFloat(words[2], y))
                return fail("usage: tap X Y");
            Tap({x, y});
        } else if (command == "tap-node") {
            if (!need(1)) return fail("usage: tap-node NAME");
            std::string error;
            if (!TapNode(words[1], &error)) return fail(error, words[1]);
        } else if (command == "drag") {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!exactly(4) || !ParseFloat(words[1], x1) || !ParseFloat(words[2], y1) ||
                !ParseFloat(words[3], x2) || !ParseFloat(words[4], y2)) {
                return fail("usage: drag X1 Y1 X2 Y2");
            }
            Drag({x1, y1}, {x2, y2});
        } else if (command == "type") {
            if (app_.Focused() == nullptr) return fail("type: no text field has the focus");
            Type(RestAfterWords(line, 1));
        } else if (command == "key") {
            const auto key = need(1) ? ParseKey(words[1]) : std::nullopt;
            if (!key)
                return fail("usage: key F|Back|Backspace|Delete|Left|Right|Home|End|Enter|Tab");
            PressKey(*key);
        } else if (command == "wait") {
            float seconds = 0;
            if (!exactly(1) || !ParseFloat(words[1], seconds) || seconds < 0 ||
                seconds > MAX_WAIT_SECONDS)
                return fail("usage: wait SECONDS (0 to 86400)");
            Advance(seconds);
        } else if (command == "wait-real") {
            float seconds = 0;
            if (!exactly(1) || !ParseFloat(words[1], seconds) || seconds < 0 ||
                seconds > MAX_WAIT_SECONDS)
                return fail("usage: wait-real SECONDS (0 to 86400)");
            AdvanceInRealTime(seconds);
        } else if (command == "screenshot") {
            if (!need(1)) return fail("usage: screenshot FILE");
            if (!Screenshot(words[1])) return fail("cannot write " + words[1]);
            out << "screenshot " << words[1] << "\n";
            app_.Step();
        } else if (command == "expect-text") {
            if (!need(1)) return fail("usage: expect-text NAME TEXT");
            const std::string expected = RestAfterWords(line, 2);
            const auto actual = ReadText(words[1]);
            if (!actual) return fail("no node named \"" + words[1] + "\"", words[1]);
            if (*actual != expected && StripMarkup(*actual) != expected) {
                return fail("expected text \"" + expected + "\" in \"" + words[1] + "\", found \"" +
                                *actual + "\"",
                            words[1]);
            }
            app_.Step();
        } else if (command == "expect-visible" || command == "expect-hidden") {
            if (!need(1)) return fail("usage: " + command + " NAME");
            const bool visible = IsVisible(words[1]);
            if (command == "expect-visible" && !visible)
                return fail("\"" + words[1] + "\" is not visible", words[1]);
            if (command == "expect-hidden" && visible)
                return fail("\"" + words[1] + "\" is visible", words[1]);
            app_.Step();
        } else if (command == "expect-interactable" || command == "expect-not-interactable") {
            if (!need(1)) return fail("usage: " + command + " NAME");
            if (Find(words[1]) == nullptr)
                return fail("no node named \"" + words[1] + "\"", words[1]);
            const bool usable = IsInteractable(words[1]);
            if (command == "expect-interactable" && !usable)
                return fail("\"" + words[1] + "\" is not interactable", words[1]);
            if (command == "expect-not-interactable" && usable)
                return fail("\"" + words[1] + "\" is interactable", words[1]);
            app_.Step();
        } else if (command == "expect-scene") {
            if (!need(1)) return fail("usage: expect-scene NAME");
            if (app_.CurrentSceneName() != words[1]) {
                return fail("expected scene " + words[1] + ", found " + app_.CurrentSceneName());
            }
            app_.Step();
        } else if (command == "dump-tree") {
            out << DumpTree();
            app_.Step();
        } else if (command == "load-scene") {
            if (!need(1) || !app_.LoadScene(words[1]))
                return fail("no scene named " + (need(1) ? words[1] : ""));
            app_.Step();
        } else if (command == "time-scale") {
            float scale = 0;
            if (!exactly(1) || !ParseFloat(words[1], scale) || scale < 0)
                return fail("usage: time-scale S");
            app_.SetTimeScale(scale);
            app_.Step();
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        if (app_.QuitRequested()) break;
    }
    return {};
}

std::optional<std::string> Automation::ReadScriptFile(const std::filesystem::path& file,
                                                      std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass as an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error = "cannot read script " + file.string() + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    return text.str();
}

Automation::ScriptResult Automation::RunScriptFile(const std::filesystem::path& file,
                                                   std::ostream& out) {
    std::string error;
    const std::optional<std::string> text = ReadScriptFile(file, error);
    if (!text) {
        out << error << "\n";
        return {false, 0, error};
    }
    std::istringstream in(*text);
    return RunScript(in, out);
}

}  // namespace chess::platform
