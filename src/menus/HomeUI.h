#pragma once

#include "platform/App.h"

namespace chess {

class SceneLoader;

// "HomeScene": the hub of the profile-based screens.
class HomeUI : public platform::Scene {
public:
    void Start(platform::App& app) override;

    void OnStartNewGame();
    void OnLoadGame();
    void OnReviewGame();
    void OnGameManager();
    void OnLogOut();
    void OnQuit();

private:
    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

}  // namespace chess
