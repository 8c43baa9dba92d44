#include "menus/ResumePopup.h"

namespace chess {

using namespace platform;

void ResumePopup::Build(App& app) {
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
    btnClose = card->Add<Button>("btnClose", Vec2{84.0f, 84.0f}, "", Color(0, 0, 0, 0));
    btnClose->SetIcon(app.Shape("cross"), 40.0f);
    btnClose->position = {450.0f - 66.0f, -height * 0.5f + 66.0f};
    btnResume->onClick = [this] {
        if (onResume) onResume();
    };
    btnNewGame->onClick = [this] {
        if (onNewGame) onNewGame();
    };
    btnClose->onClick = [this] { Hide(); };
}

}  // namespace chess
