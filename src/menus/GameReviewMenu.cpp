#include "menus/GameReviewMenu.h"

#include "menus/Profiles.h"
#include "menus/ReviewGameUI.h"
#include "persistence/ChessGameDataManager.h"
#include "table/GameReviewScene.h"
#include "table/SceneNames.h"

namespace chess {

namespace {

class ProfileGameReviewScene : public GameReviewScene {
public:
    void Start(platform::App& app) override {
        GameReviewScene::Start(app);
        if (!ArchiveListOrigin::Instance().fromHome) return;
        auto* loader = Root().Add<SceneLoader>(app);
        Root().Add<GameReviewMenu>(app, *loader);
    }
};

}  // namespace

GameReviewMenu::GameReviewMenu(platform::App& app, SceneLoader& loader)
    : ExtendedMenu(app, loader, "GameReviewMenu") {
    // Beside the back button: the gems counter has the right corner of the table.
    btnSettings->position = {190.0f, 70.0f};
    btnGoHome->onClick = [this] { GoHomeBtn(); };
    btnLogOut->onClick = [this] { LogOutBtn(); };
}

void GameReviewMenu::GoHomeBtn() {
    ChessGameDataManager::Instance().ClearData();
    ExtendedMenu::GoHomeBtn();
}

void GameReviewMenu::LogOutBtn() {
    ChessGameDataManager::Instance().ClearData();
    ExtendedMenu::LogOutBtn();
}

void RegisterReviewScenes(platform::App& app) {
    app.RegisterScene(SceneNames::GAME_REVIEW_SCENE,
                      [] { return std::make_unique<ProfileGameReviewScene>(); });
    app.RegisterScene(SceneNames::REVIEW_GAME_SCENE,
                      [] { return std::make_unique<ReviewGameUI>(); });
}

}  // namespace chess
