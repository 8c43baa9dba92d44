#include "menus/StartUI.h"

#include <exception>

#include "menus/BasicMenu.h"
#include "menus/ProfileScreenLayout.h"
#include "menus/SceneLoader.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/DevLog.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

void StartUI::Start(App& app) {
    app_ = &app;
    const std::string userName = GetSettingsStore().GetString(StoredKeys::USERNAME);
    if (!userName.empty()) {
        bool known = false;
        try {
            PlayerDbReader reader;
            reader.OpenDB();
            known = reader.TryGetPlayersRecord(userName).isValid;
            reader.CloseDB();
        } catch (const std::exception& error) {
            DevLog(std::string("Cannot read the players: ") + error.what());
        }
        if (known) {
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
    layout.AddBackButton(app, [this] { OnBackToMenu(); });
    Root().Add<BasicMenu>(app);
    loader_ = Root().Add<SceneLoader>(app);
}

void StartUI::OnSelectProfile() { loader_->LoadScene(SceneNames::PROFILE_SELECTION_SCENE); }
void StartUI::OnCreateProfile() { loader_->LoadScene(SceneNames::PROFILE_CREATION_SCENE); }
void StartUI::OnProfileManager() { loader_->LoadScene(SceneNames::PROFILE_MANAGER_SCENE); }
void StartUI::OnQuit() { app_->Quit(); }
void StartUI::OnBackToMenu() { loader_->LoadScene(SceneNames::MENU); }

}  // namespace chess
