/*
 * Puts the game table on screen as a scene and passes the app's frame and pause calls on to it.
 * The table exists from Start on, so Update, OnApplicationPause and Table() must not be called
 * earlier.
 */
#include "table/GameScene.h"

#include "table/GameTable.h"

namespace chess {

GameScene::GameScene(Addition addition) : addition_(std::move(addition)) {}
GameScene::~GameScene() = default;

void GameScene::Start(platform::App& app) {
    table_ = std::make_unique<GameTable>(app, Root(), GameTable::Options{});
    table_->Start();
    SetBackButton(table_->nodes.btnBack);
    // Runs last, so the addition finds a started table behind Table().
    if (addition_) addition_(app, *this);
}

void GameScene::Update(platform::App&, float, float) { table_->Update(); }

void GameScene::OnApplicationPause(platform::App&, bool paused) {
    table_->OnApplicationPause(paused);
}

platform::App::SceneFactory GameSceneFactory(GameScene::Addition addition) {
    // The factory keeps the addition and copies it into each scene it makes, so it can be called
    // again.
    return [addition = std::move(addition)] { return std::make_unique<GameScene>(addition); };
}

void RegisterGameScene(platform::App& app, GameScene::Addition addition) {
    app.RegisterScene(SceneNames::GAME_SCENE, GameSceneFactory(std::move(addition)));
}

}  // namespace chess
