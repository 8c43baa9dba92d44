#include "menus/MenuScenes.h"

#include <memory>

#include "menus/GameMenu.h"
#include "menus/GameReviewMenu.h"
#include "menus/HomeUI.h"
#include "menus/MenuGame.h"
#include "menus/ProfileScreens.h"
#include "menus/SavedGameScreens.h"
#include "menus/StartUI.h"
#include "opponent/LoadOpeningDB.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/VibrationManager.h"
#include "rewards/MoreGemsPopup.h"
#include "table/AppOpeningBook.h"
#include "table/GameScene.h"
#include "table/SceneNames.h"

namespace chess {

void RegisterMenuScenes(platform::App& app) {
    // Start-up: the opening book loads on a worker thread while the first screen shows.
    LoadOpeningDB startUp(AppOpeningBook(app));
    app.RegisterScene(SceneNames::MENU, [] { return std::make_unique<MenuGame>(); });
    app.RegisterScene(SceneNames::START_SCENE, [] { return std::make_unique<StartUI>(); });
    app.RegisterScene(SceneNames::HOME_SCENE, [] { return std::make_unique<HomeUI>(); });
    RegisterReviewScenes(app);
    RegisterProfileScreens(app);
    RegisterSavedGameScreens(app);
    // The table's game screen, with the menus' additions composed in: registered once.
    RegisterGameScene(app, AddProfileGameMenu);
    MoreGemsPopup::Register(app);
    // The stored switches rule the sound and vibration from the first screen on.
    app.sound.SetEffectsOn(SoundSettingsManager::Instance().IsSoundEffectsOn());
    app.sound.SetMusicOn(SoundSettingsManager::Instance().IsMusicOn());
    app.device.SetVibrationOn(VibrationManager::Instance().IsVibrationOn());
}

}  // namespace chess
