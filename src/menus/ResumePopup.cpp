/*
 * Lays out a message and two buttons on a card and forwards their taps to the callbacks the menu
 * has set.
 */
#include "menus/ResumePopup.h"

namespace chess {

using namespace platform;

void ResumePopup::Build(App&) {
    const float height = 640.0f;
    Quad* card = MakeCard(height, "Unfinished game");
    auto* body =
        card->Add<Text>("message", "You have a game in progress. Resume it or start a new one?",
                        34.0f, palette::TEXT);
    body->size = {780.0f, 120.0f};
    body->wrap = true;
    body->position = {0.0f, -110.0f};
    btnResume = AddButton("btnResume", "Resume", {0.0f, 60.0f}, true, {560.0f, 110.0f});
    btnNewGame = AddButton("btnNewGame", "New game", {0.0f, 190.0f}, false, {560.0f, 100.0f});
    btnClose = AddCloseButton();
    btnResume->onClick = [this] {
        // The callback is looked up at the tap, so it may be set or replaced after Build; calling
        // an empty std::function would throw.
        if (onResume) onResume();
    };
    btnNewGame->onClick = [this] {
        if (onNewGame) onNewGame();
    };
}

}  // namespace chess
