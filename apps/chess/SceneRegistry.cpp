#include "SceneRegistry.h"

#include "Gallery.h"
#include "menus/MenuScenes.h"
#include "puzzles/GamePuzzles.h"
#include "table/SceneNames.h"

namespace chess {

void RegisterScenes(platform::App& app) {
    RegisterGallery(app);
    // The menus register the table's game and review screens with their additions.
    RegisterMenuScenes(app);
    RegisterGamePuzzles(app);
}

std::string LaunchSceneName() { return SceneNames::MENU; }

}  // namespace chess
