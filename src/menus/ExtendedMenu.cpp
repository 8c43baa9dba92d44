/*
 * Extends the base menu's panel with the current username and two buttons, home and log out, that
 * change scenes through the loader.
 */
#include "menus/ExtendedMenu.h"

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

ExtendedMenu::ExtendedMenu(App& app, SceneLoader& loader, std::string nodeName)
    : BasicMenu(app, std::move(nodeName)), loader_(loader) {
    txtUsername = menuPanel->Add<Text>("txtUsername", "", 34.0f, palette::TEXT_SECONDARY);
    txtUsername->position = {0.0f, -CANVAS_HEIGHT * 0.5f + 200.0f};
    // Read once, while the menu is built; a name stored later doesn't reach this label.
    txtUsername->text = "Username: " + GetSettingsStore().GetString(StoredKeys::USERNAME);
    btnGoHome = AddPanelButton("btnGoHome", "Home", 250.0f);
    btnGoHome->onClick = [this] { GoHomeBtn(); };
    btnLogOut = AddPanelButton("btnLogOut", "Log out", 400.0f);
    btnLogOut->onClick = [this] { LogOutBtn(); };
}

void ExtendedMenu::LogOutBtn() {
    // Cleared before the scene change is requested, so the start scene can't find the old name in
    // the settings.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "");
    loader_.LoadScene(SceneNames::START_SCENE);
}

void ExtendedMenu::GoHomeBtn() { loader_.LoadScene(SceneNames::HOME_SCENE); }

}  // namespace chess
