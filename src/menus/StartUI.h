#pragma once

#include "platform/App.h"

namespace chess {

class SceneLoader;

// "StartScene": the start of the profile-based screens. A remembered profile goes straight on
// to the home screen.
class StartUI : public platform::Scene {
public:
    void Start(platform::App& app) override;

    void OnSelectProfile();
    void OnCreateProfile();
    void OnProfileManager();
    void OnQuit();
    // Back to the tabbed main menu.
    void OnBackToMenu();

private:
    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

}  // namespace chess
