#include "table/GameReviewScene.h"

#include "table/SceneNames.h"

namespace chess {

void GameReviewScene::Start(platform::App& app) {
    ui_ = std::make_unique<GameReviewUI>(app, Root());
    ui_->Start();
}

void GameReviewScene::Update(platform::App&, float, float) { ui_->Update(); }

void RegisterGameReviewScene(platform::App& app) {
    app.RegisterScene(SceneNames::GAME_REVIEW_SCENE,
                      [] { return std::make_unique<GameReviewScene>(); });
}

}  // namespace chess
