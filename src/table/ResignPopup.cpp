/*
 * Asks before resigning: Resign hides the card and then runs the action set by the game screen,
 * while Cancel only hides it.
 */
#include "table/ResignPopup.h"

namespace chess {

using namespace platform;

void ResignPopup::Build(App&) {
    MakeCard(340.0f, "Resign this game?");
    btnResign = AddButton("btnResign", "Resign", {-200.0f, 50.0f}, true);
    btnResign->normalColor = palette::WARNING;
    btnResign->pressedColor = Lerp(palette::WARNING, Color(0, 0, 0, 1), 0.2f);
    btnCancel = AddButton("btnCancel", "Cancel", {200.0f, 50.0f}, false);
    btnResign->onClick = [this] {
        Hide();
        // Without an action set, the button just closes the card.
        if (onResign) onResign();
    };
    btnCancel->onClick = [this] { Hide(); };
}

}  // namespace chess
