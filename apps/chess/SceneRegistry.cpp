/*
 * Hands the app to the gallery, menu and game registrations in turn, and names the menu for
 * launch.
 */
#include "SceneRegistry.h"

#include "Gallery.h"
#include "menus/MenuScenes.h"
#include "menus/SceneNames.h"
#include "table/GameScene.h"

namespace chess {

void RegisterScenes(platform::App& app) {
    RegisterGallery(app);
    RegisterMenuScenes(app);
    RegisterGameScene(app);
}

std::string LaunchSceneName() { return SceneNames::MENU; }

}  // namespace chess
