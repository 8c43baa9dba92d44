#pragma once

#include "menus/ExtendedMenu.h"

namespace chess {

// The slide-in menu of the review screen opened from the profile screens: home and log out
// first drop the game that was being reviewed.
class GameReviewMenu : public ExtendedMenu {
public:
    GameReviewMenu(platform::App& app, SceneLoader& loader);

    void GoHomeBtn();
    void LogOutBtn();
};

// Registers "GameReviewScene" with this menu on top when the archive list was opened from the
// profile screens, and "ReviewGameScene".
void RegisterReviewScenes(platform::App& app);

}  // namespace chess
