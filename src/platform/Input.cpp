/*
 * Turns pointer and key events into state read per frame: BeginFrame clears the one-frame facts,
 * while the held, drag and position state carries over.
 */
#include "platform/Input.h"

namespace chess::platform {

void Input::BeginFrame() {
    pressed_ = false;
    released_ = false;
    pressOverUi_ = false;
    keys_.clear();
}

void Input::SetPress(Vec2 canvas, bool overUi) {
    pressed_ = true;
    down_ = true;
    position_ = canvas;
    pressPosition_ = canvas;
    pressOverUi_ = overUi;
    dragged_ = false;
}

void Input::SetMove(Vec2 canvas) {
    position_ = canvas;
    if (down_ && (canvas - pressPosition_).Length() >= DRAG_THRESHOLD) dragged_ = true;
}

void Input::SetRelease(Vec2 canvas) {
    released_ = true;
    down_ = false;
    // A release in its press's frame leaves the position alone.
    if (!pressed_) position_ = canvas;
}

}  // namespace chess::platform
