#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace chess::platform {

class App;
class Node;

// Drives an app the way a person would, for tests, demos and bug reports: taps, typing, keys
// and time, and reads back what the screen shows. Every action takes at least one frame.
class Automation {
public:
    explicit Automation(App& app) : app_(app) {}

    // Press and release at a canvas point, then one frame.
    void Tap(Vec2 canvas);
    // Taps the visible centre of a node; false (with the reason in error) when it cannot.
    bool TapNode(const std::string& name, std::string* error = nullptr);
    // Presses, moves in steps over the given time and releases.
    void Drag(Vec2 from, Vec2 to, float seconds = 0.2f);
    void Type(const std::string& text);
    void PressKey(Key key);
    // Advances time by whole frames (at least one).
    void Advance(float seconds);
    // The same frames, each after one frame time of real time: work on other threads (an engine
    // thinking, a download) keeps pace with the virtual clock instead of falling behind it.
    void AdvanceInRealTime(float seconds);
    void Frames(int count);

    Node* Find(const std::string& name) const;
    std::optional<std::string> ReadText(const std::string& name) const;
    // Active through its ancestors, not fully transparent, at least partly inside the canvas
    // and its clipping views, and, for a text label, with some text.
    bool IsVisible(const std::string& name) const;
    float Opacity(const std::string& name) const;
    bool IsInteractable(const std::string& name) const;
    bool Screenshot(const std::filesystem::path& file);

    // The tree (or a subtree) as indented lines: type, name, place, state and text.
    std::string DumpTree(const Node* root = nullptr) const;
    // The neighbourhood of a node for a failure report: its parent's subtree, or, when it is not
    // found, the nodes whose names contain the text and the whole tree.
    std::string DescribeAround(const std::string& name) const;

    // The script language: one command a line, each taking at least one frame step.
    struct ScriptResult {
        bool ok = true;
        int line = 0;  // the failing line (1-based)
        std::string message;
    };
    ScriptResult RunScript(std::istream& script, std::ostream& out);
    ScriptResult RunScriptFile(const std::filesystem::path& file, std::ostream& out);
    // The whole text of a script file, or nothing with the reason in error (missing, a folder,
    // unreadable).
    static std::optional<std::string> ReadScriptFile(const std::filesystem::path& file,
                                                     std::string& error);
    // Splits a script line into words: double quotes group words, \" and \\ escape.
    static std::vector<std::string> SplitWords(const std::string& line);
    static std::optional<Key> ParseKey(const std::string& name);

private:
    App& app_;
};

}  // namespace chess::platform
