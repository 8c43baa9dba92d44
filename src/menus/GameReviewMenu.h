#pragma once

#include "menus/ExtendedMenu.h"

namespace chess {

class GameReviewScene;

// The slide-in menu of the review screen opened from the profile screens: home and log out
// first drop the game that was being reviewed.
class GameReviewMenu : public ExtendedMenu {
public:
    GameReviewMenu(platform::App& app, SceneLoader& loader);

    void GoHomeBtn();
    void LogOutBtn();
};

// The review screen's addition: this menu on top when the archive list was opened from the
// profile screens.
void AddProfileReviewMenu(platform::App& app, GameReviewScene& scene);

// Registers the table's "GameReviewScene" with that addition, and "ReviewGameScene".
void RegisterReviewScenes(platform::App& app);

}  // namespace chess
