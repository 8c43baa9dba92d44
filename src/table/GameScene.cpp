#include "table/GameScene.h"

#include "table/GameTable.h"

namespace chess {

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

void GameScene::Start(platform::App& app) {
    table_ = std::make_unique<GameTable>(app, Root(), GameTable::Options{});
    table_->Start();
}

void GameScene::Update(platform::App&, float, float) { table_->Update(); }

void GameScene::OnApplicationPause(platform::App&, bool paused) {
    table_->OnApplicationPause(paused);
}

void RegisterGameScene(platform::App& app) {
    app.RegisterScene(SceneNames::GAME_SCENE, [] { return std::make_unique<GameScene>(); });
}

}  // namespace chess
