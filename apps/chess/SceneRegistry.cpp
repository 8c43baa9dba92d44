#include "SceneRegistry.h"

#include "Gallery.h"

namespace chess {

void RegisterScenes(platform::App& app) { RegisterGallery(app); }

std::string LaunchSceneName() { return GALLERY_SCENE; }

}  // namespace chess
