/*
 * Shows the profile's hub screen, with one of its games replaying dimly in the background and
 * buttons to the other screens. Start builds everything once, and the button handlers then pass a
 * scene name to the shared loader. Two handlers also leave something for later screens: review
 * marks where the archive list was opened from, and log out resets the stored user name.
 */
#include "menus/HomeUI.h"

#include "menus/ExtendedMenu.h"
#include "menus/ProfileScreenLayout.h"
#include "menus/Profiles.h"
#include "menus/SceneLoader.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/GameAutoPlayBack.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

// The constructor and destructor are defined here because the header only declares
// GameAutoPlayBack, and the unique_ptr member needs the complete type to delete it.
HomeUI::HomeUI() = default;
HomeUI::~HomeUI() = default;

void HomeUI::Start(App& app) {
    app_ = &app;
    ProfileScreenLayout layout(Root(), "Home", GetSettingsStore().GetString(StoredKeys::USERNAME));
    // One of the profile's finished games plays itself, dimmed, behind the buttons.
    auto* backdrop = Root().Add<Node>("AutoPlay");
    backdrop->position = {CANVAS_WIDTH * 0.5f, 1045.0f};
    backdrop->opacity = 0.22f;
    // The replay is decoration only, so it must not take taps meant for the buttons.
    backdrop->interactable = false;
    autoPlayBack_ = std::make_unique<GameAutoPlayBack>(app, *backdrop, 115.0f, true);
    // The handlers capture this and read loader_ when tapped, so the buttons can be created before
    // the loader is.
    layout.AddButton(
        "btnStartNewGame", "Start new game", [this] { OnStartNewGame(); }, true);
    layout.AddButton("btnLoadGame", "Load game", [this] { OnLoadGame(); });
    layout.AddButton("btnReviewGame", "Review game", [this] { OnReviewGame(); });
    layout.AddButton("btnGameManager", "Game manager", [this] { OnGameManager(); });
    layout.AddButton("btnLogOut", "Log out", [this] { OnLogOut(); });
    layout.AddButton("btnQuit", "Quit", [this] { OnQuit(); });
    SetBackButton(layout.AddBackButton(app, [this] { OnBackToMenu(); }));
    // The loader first, so the menu can use it; it stays drawn on top by its draw order.
    loader_ = Root().Add<SceneLoader>(app);
    Root().Add<ExtendedMenu>(app, *loader_);
    // Started last, when the screen is complete.
    autoPlayBack_->Start();
}

void HomeUI::OnStartNewGame() { loader_->LoadScene(SceneNames::GAME_CREATION_SCENE); }
void HomeUI::OnLoadGame() { loader_->LoadScene(SceneNames::LOAD_GAME_SCENE); }
void HomeUI::OnReviewGame() {
    // Set before the scene loads, as AddProfileReviewMenu reads it later to decide whether the
    // review screen gets the profile menu.
    ArchiveListOrigin::Instance().fromHome = true;
    loader_->LoadScene(SceneNames::REVIEW_GAME_SCENE);
}
void HomeUI::OnGameManager() { loader_->LoadScene(SceneNames::GAME_MANAGER_SCENE); }

void HomeUI::OnLogOut() {
    // Start takes the user name from this key, so it is reset before the start screen is loaded.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "");
    loader_->LoadScene(SceneNames::START_SCENE);
}

void HomeUI::OnQuit() { app_->Quit(); }
void HomeUI::OnBackToMenu() { loader_->LoadScene(SceneNames::MENU); }

}  // namespace chess
