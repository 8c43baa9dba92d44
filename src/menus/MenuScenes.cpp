#include "menus/MenuScenes.h"

#include <memory>

#include "menus/HomeUI.h"
#include "menus/MenuGame.h"
#include "menus/SceneNames.h"
#include "menus/StartUI.h"
#include "rewards/MoreGemsPopup.h"

namespace chess {

void RegisterMenuScenes(platform::App& app) {
    app.RegisterScene(SceneNames::MENU, [] { return std::make_unique<MenuGame>(); });
    app.RegisterScene(SceneNames::START_SCENE, [] { return std::make_unique<StartUI>(); });
    app.RegisterScene(SceneNames::HOME_SCENE, [] { return std::make_unique<HomeUI>(); });
    MoreGemsPopup::Register(app);
}

}  // namespace chess
