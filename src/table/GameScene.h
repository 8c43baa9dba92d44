#pragma once

#include <functional>
#include <memory>

#include "platform/App.h"

namespace chess {

class GameTable;

// "GameScene": the game against the computer or two people on one device, the game table with
// every button and the clock of the carried time control. It plays the game that the carried
// game data describes.
class GameScene : public platform::Scene {
public:
    // What a screen flow above the table puts on the game screen once the table has started
    // (the profile games' slide-in menu).
    using Addition = std::function<void(platform::App&, GameScene&)>;

    explicit GameScene(Addition addition = {});
    ~GameScene() override;

    void Start(platform::App& app) override;
    void Update(platform::App&, float, float) override;
    void OnApplicationPause(platform::App&, bool paused) override;

    GameTable& Table() { return *table_; }

private:
    Addition addition_;
    std::unique_ptr<GameTable> table_;
};

// The game screen with the addition, as the app registers it and a test puts it in place.
platform::App::SceneFactory GameSceneFactory(GameScene::Addition addition = {});
// Registers the game screen on the app, once.
void RegisterGameScene(platform::App& app, GameScene::Addition addition = {});

}  // namespace chess
