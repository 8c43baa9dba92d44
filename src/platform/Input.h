#pragma once

#include <set>
#include <string>

#include "platform/Math.h"

namespace chess::platform {

// The keys the app reads. F flips full screen; Back is Escape on the desktop (the phone's back
// button); the others edit input fields.
enum class Key { F, Back, Backspace, Delete, Left, Right, Home, End, Enter, Tab };

// The primary pointer (mouse or touch) and the keys, as seen in the current frame, in canvas
// units. A tap delivers its press and release in the same frame. A press that moves
// DRAG_THRESHOLD or more before its release is a drag.
class Input {
public:
    static constexpr float DRAG_THRESHOLD = 14.0f;  // canvas units

    bool Pressed() const { return pressed_; }    // a press began this frame
    bool Released() const { return released_; }  // a press ended this frame
    bool Down() const { return down_; }
    Vec2 Position() const { return position_; }  // of the pointer (of the press when pressed)
    Vec2 PressPosition() const { return pressPosition_; }
    // The pointer is down and has moved far enough to be a drag.
    bool Dragging() const { return down_ && dragged_; }
    // The press ended this frame after a drag (its release point is Position()).
    bool DragReleased() const { return released_ && dragged_; }
    // The press of this frame landed on a control or panel of the UI (a hit target), so screens
    // that read raw presses (the board) can leave it alone.
    bool PressOverUi() const { return pressOverUi_; }
    // True once in the frame the key went down; keys typed into a focused field do not count.
    bool KeyPressed(Key key) const { return keys_.count(key) > 0; }

    // Fed by the app loop.
    void BeginFrame();
    void SetPress(Vec2 canvas, bool overUi);
    void SetRelease(Vec2 canvas);
    void SetMove(Vec2 canvas);
    void SetKey(Key key) { keys_.insert(key); }

private:
    bool pressed_ = false;
    bool released_ = false;
    bool down_ = false;
    bool pressOverUi_ = false;
    bool dragged_ = false;
    Vec2 position_;
    Vec2 pressPosition_;
    std::set<Key> keys_;
};

}  // namespace chess::platform
