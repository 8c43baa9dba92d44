#pragma once

#include <string>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

// One card of the theme shop: a 4 x 4 corner of the board's squares in the theme (the screen that
// shows the card may set pieces on it), its name, and "200" with the gem icon while locked or
// "Owned"; the selected card is outlined. A tap asks the catalogue to select the theme. The card
// binds itself to the catalogue while it lives.
class ThemeItem : public platform::Node {
public:
    static constexpr float WIDTH = 470.0f;
    static constexpr float HEIGHT = 560.0f;
    static constexpr float PICTURE = 400.0f;
    static constexpr float SQUARE = PICTURE / 4.0f;
    // The centre of a square of the picture in its units: file 0..3 from the left, row 0..3
    // from the top.
    static platform::Vec2 SquareCentre(int file, int row) {
        return {(static_cast<float>(file) - 1.5f) * SQUARE,
                (static_cast<float>(row) - 1.5f) * SQUARE};
    }

    explicit ThemeItem(int index);
    ~ThemeItem() override;

    // Shows the lock state and whether the theme is the selected one.
    void Show(bool locked, bool selected);

    platform::Node* background = nullptr;  // the board corner, centred
    platform::Node* lockObj = nullptr;     // lock icon over the picture
    platform::Text* unlockObj = nullptr;   // "200" or "Owned"; its first child is the gem icon
    platform::Node* activeObj = nullptr;   // selection outline
    platform::Button* btnObj = nullptr;
    platform::Text* themeName = nullptr;
    int levelIndex = 0;
};

}  // namespace chess
