#pragma once

#include "menus/BasicMenu.h"
#include "menus/SceneLoader.h"

namespace chess {

// The slide-in menu with the current profile: its name, home and log out.
class ExtendedMenu : public BasicMenu {
public:
    ExtendedMenu(platform::App& app, SceneLoader& loader, std::string nodeName = "ExtendedMenu");

    void LogOutBtn();
    void GoHomeBtn();

    platform::Text* txtUsername;
    platform::Button* btnGoHome;
    platform::Button* btnLogOut;

private:
    SceneLoader& loader_;
};

}  // namespace chess
