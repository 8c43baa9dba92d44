/*
 * Builds a card with a message and two buttons, and passes the player's choice to the callbacks
 * its owner sets. The widgets are made once without names; each showing then fills in the level
 * names from the popup data.
 */
#include "table/EngineMissingPopup.h"

namespace chess {

using namespace platform;

void EngineMissingPopup::Build(App&) {
    MakeCard(620.0f, "Engine not available");
    message = Card()->Add<Text>("message", "", 34.0f, palette::TEXT);
    message->position = {0.0f, -90.0f};
    message->size = {800.0f, 200.0f};
    message->wrap = true;
    btnPlayOffered = AddButton("btnPlayOffered", "", {0.0f, 90.0f}, true, {560.0f, 110.0f});
    btnLeave = AddButton("btnLeave", "Back to menu", {0.0f, 220.0f}, false, {560.0f, 100.0f});
    // No close button: the game cannot go on as it is.
    btnPlayOffered->onClick = [this] {
        // The card is hidden before the handler is called, and without a handler the button just
        // closes it.
        Hide();
        if (onPlayOffered) onPlayOffered();
    };
    btnLeave->onClick = [this] {
        Hide();
        if (onLeave) onLeave();
    };
}

void EngineMissingPopup::OnShowing(App&, const PopupData& data) {
    // Entry 0 is the level that failed and entry 1 its replacement, which also names the button.
    const std::string chosen = PopupString(data, 0);
    const std::string offered = PopupString(data, 1);
    message->text = "The engine that plays " + chosen +
                    " could not be started on this device. Play this game against " + offered +
                    ", the built-in engine's strongest level?";
    btnPlayOffered->SetCaption("Play " + offered);
}

}  // namespace chess
