#include "table/GameScene.h"

#include <memory>

#include "table/GameTable.h"

namespace chess {

namespace {

// The game against the computer or a friend: the game table with every button and the clock
// of the carried time control.
class GameScene : public platform::Scene {
public:
    void Start(platform::App& app) override {
        table_ = std::make_unique<GameTable>(app, Root(), GameTable::Options{});
        table_->Start();
    }
    void Update(platform::App&, float, float) override { table_->Update(); }
    void OnApplicationPause(platform::App&, bool paused) override {
        table_->OnApplicationPause(paused);
    }

private:
    std::unique_ptr<GameTable> table_;
};

}  // namespace

void RegisterGameScene(platform::App& app) {
    app.RegisterScene(SceneNames::GAME_SCENE, [] { return std::make_unique<GameScene>(); });
}

}  // namespace chess
