/*
 * Press and release flags last until BeginFrame clears them, while down_ and the position carry
 * over between frames.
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
    pressOverUi_ = overUi;
}

void Input::SetRelease(Vec2 canvas) {
    released_ = true;
    down_ = false;
    // A tap within one frame keeps the press position.
    if (!pressed_) position_ = canvas;
}

}  // namespace chess::platform
