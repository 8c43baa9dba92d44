/*
 * Gives the review screen a menu whose home and log out clear the carried game before leaving, and
 * registers the two review scenes.
 */
#include "menus/GameReviewMenu.h"

#include "menus/Profiles.h"
#include "menus/ReviewGameUI.h"
#include "persistence/ChessGameDataManager.h"
#include "table/GameReviewScene.h"
#include "table/SceneNames.h"

namespace chess {

GameReviewMenu::GameReviewMenu(platform::App& app, SceneLoader& loader)
    : ExtendedMenu(app, loader, "GameReviewMenu") {
    // Beside the back button: the gems counter has the right corner of the table.
    btnSettings->position = {190.0f, 70.0f};
    btnGoHome->onClick = [this] { GoHomeBtn(); };
    btnLogOut->onClick = [this] { LogOutBtn(); };
}

void GameReviewMenu::GoHomeBtn() {
    // Cleared before the base class starts the scene change, so the next screen does not begin
    // with the reviewed game.
    ChessGameDataManager::Instance().ClearData();
    ExtendedMenu::GoHomeBtn();
}

void GameReviewMenu::LogOutBtn() {
    ChessGameDataManager::Instance().ClearData();
    ExtendedMenu::LogOutBtn();
}

void AddProfileReviewMenu(platform::App& app, GameReviewScene& scene) {
    // HomeUI sets this flag when its review button is tapped; without it the review screen gets no
    // menu.
    if (!ArchiveListOrigin::Instance().fromHome) return;
    auto* loader = scene.Root().Add<SceneLoader>(app);
    scene.Root().Add<GameReviewMenu>(app, *loader);
}

void RegisterReviewScenes(platform::App& app) {
    // The function is handed over as a callback, to be run with the scene it extends.
    RegisterGameReviewScene(app, AddProfileReviewMenu);
    app.RegisterScene(SceneNames::REVIEW_GAME_SCENE,
                      [] { return std::make_unique<ReviewGameUI>(); });
}

}  // namespace chess
