/*
 * Opens the profile-based screens by first trying to skip its own. If the remembered user name
 * still has a valid record, Start goes straight to the home screen and builds nothing; otherwise
 * it builds the buttons, whose handlers leave through the shared loader with its fade. Those
 * handlers need the loader that Start creates last, so they can only run after the full build.
 */
#include "menus/StartUI.h"

#include "menus/BasicMenu.h"
#include "menus/DialogTexts.h"
#include "menus/ProfileScreenLayout.h"
#include "menus/SceneLoader.h"
#include "persistence/DatabaseWork.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

void StartUI::Start(App& app) {
    app_ = &app;
    const std::string userName = GetSettingsStore().GetString(StoredKeys::USERNAME);
    if (!userName.empty()) {
        // Stays false when the read fails before the lookup finishes, so a database error shows
        // the toast and falls through to the buttons. A name without a valid record does the same
        // silently.
        bool known = false;
        if (!TryReading("reading the remembered profile", [&](PlayerDbReader& reader) {
                known = reader.TryGetPlayersRecord(userName).isValid;
            }))
            app.popups().ShowToast(DialogTexts::databaseReadError, 3.0f);
        if (known) {
            // Goes through the app directly, without a fade, because the loader does not exist
            // yet.
            app.LoadScene(SceneNames::HOME_SCENE);
            return;
        }
    }

    ProfileScreenLayout layout(Root(), "Chess", "Profiles");
    layout.AddButton(
        "btnSelectProfile", "Select profile", [this] { OnSelectProfile(); }, true);
    layout.AddButton("btnCreateProfile", "Create profile", [this] { OnCreateProfile(); });
    layout.AddButton("btnProfileManager", "Manage profiles", [this] { OnProfileManager(); });
    layout.AddButton("btnQuit", "Quit", [this] { OnQuit(); });
    SetBackButton(layout.AddBackButton(app, [this] { OnBackToMenu(); }));
    Root().Add<BasicMenu>(app);
    loader_ = Root().Add<SceneLoader>(app);
}

void StartUI::OnSelectProfile() { loader_->LoadScene(SceneNames::PROFILE_SELECTION_SCENE); }
void StartUI::OnCreateProfile() { loader_->LoadScene(SceneNames::PROFILE_CREATION_SCENE); }
void StartUI::OnProfileManager() { loader_->LoadScene(SceneNames::PROFILE_MANAGER_SCENE); }
void StartUI::OnQuit() { app_->Quit(); }
void StartUI::OnBackToMenu() { loader_->LoadScene(SceneNames::MENU); }

}  // namespace chess
