#include "SceneRegistry.h"

#include "Gallery.h"
#include "menus/MenuScenes.h"
#include "menus/SceneNames.h"

namespace chess {

void RegisterScenes(platform::App& app) {
    RegisterGallery(app);
    RegisterMenuScenes(app);
}

std::string LaunchSceneName() { return SceneNames::MENU; }

}  // namespace chess
