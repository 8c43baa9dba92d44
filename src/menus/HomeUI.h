#pragma once

#include <memory>

#include "platform/App.h"

namespace chess {

class GameAutoPlayBack;
class SceneLoader;

// "HomeScene": the hub of the profile-based screens.
class HomeUI : public platform::Scene {
public:
    HomeUI();
    ~HomeUI() override;

    void Start(platform::App& app) override;

    void OnStartNewGame();
    void OnLoadGame();
    void OnReviewGame();
    void OnGameManager();
    void OnLogOut();
    void OnQuit();
    // Back to the tabbed main menu.
    void OnBackToMenu();

private:
    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
    std::unique_ptr<GameAutoPlayBack> autoPlayBack_;
};

}  // namespace chess
