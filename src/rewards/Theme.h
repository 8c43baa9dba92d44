#pragma once

#include <string>

#include "rewards/ThemeCatalogue.h"

namespace chess {

class ThemeItem;

// One theme of the catalogue as the player owns it.
struct Theme {
    ThemeItem* item = nullptr;  // its entry in the shop, while one is on screen
    std::string name;
    const ThemeLook* background = nullptr;  // what its picture shows
    bool isLock = true;                     // true while not owned
};

}  // namespace chess
