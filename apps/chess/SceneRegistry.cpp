#include "SceneRegistry.h"

#include "Gallery.h"
#include "menus/MenuScenes.h"
#include "table/GameScene.h"
#include "table/SceneNames.h"

namespace chess {

void RegisterScenes(platform::App& app) {
    RegisterGallery(app);
    RegisterMenuScenes(app);
    RegisterGameScene(app);
}

std::string LaunchSceneName() { return SceneNames::MENU; }

}  // namespace chess
