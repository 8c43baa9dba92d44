/*
 * Ties the review controller to the app's scene life: Start builds it under the scene's root,
 * Update drives it, and the factory makes the scenes.
 */
#include "table/GameReviewScene.h"

#include "table/GameTable.h"
#include "table/SceneNames.h"

namespace chess {

void GameReviewScene::Start(platform::App& app) {
    ui_ = std::make_unique<GameReviewUI>(app, Root());
    ui_->Start();
    SetBackButton(ui_->table->nodes.btnBack);
    // Runs last, because UI() is valid only once ui_ exists.
    if (addition_) addition_(app, *this);
}

void GameReviewScene::Update(platform::App&, float, float) { ui_->Update(); }

platform::App::SceneFactory GameReviewSceneFactory(GameReviewScene::Addition addition) {
    // Copied into each scene, so the factory can be called again.
    return [addition = std::move(addition)] { return std::make_unique<GameReviewScene>(addition); };
}

void RegisterGameReviewScene(platform::App& app, GameReviewScene::Addition addition) {
    app.RegisterScene(SceneNames::GAME_REVIEW_SCENE, GameReviewSceneFactory(std::move(addition)));
}

}  // namespace chess
