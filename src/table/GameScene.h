#pragma once

#include <memory>

#include "platform/App.h"

namespace chess {

class GameTable;

// "GameScene": the game against the computer or two people on one device, the game table with
// every button and the clock of the carried time control. It plays the game that the carried
// game data describes.
class GameScene : public platform::Scene {
public:
    GameScene();
    ~GameScene() override;

    void Start(platform::App& app) override;
    void Update(platform::App&, float, float) override;
    void OnApplicationPause(platform::App&, bool paused) override;

    GameTable& Table() { return *table_; }

private:
    std::unique_ptr<GameTable> table_;
};

// Registers the game screen on the app.
void RegisterGameScene(platform::App& app);

}  // namespace chess
