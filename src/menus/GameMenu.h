#pragma once

#include <functional>
#include <optional>
#include <string>

#include "menus/ExtendedMenu.h"
#include "menus/PopUpDialogs.h"
#include "persistence/PlayerDb.h"

namespace chess {

class GameScene;
class GameTable;
class GameMenu;

// The save-as panel of the profile games: a new title, then the game menu's save.
class SaveAs : public platform::Node {
public:
    SaveAs(GameMenu& menu, PopUpMessage& message);

    void Show();
    void Hide();
    void Save();

    platform::InputField* txtGameName;
    platform::Button* btnSave;
    platform::Button* btnBack;
    // Nothing when it could not be read.
    std::optional<PlayerDb::PlayerRecord> currentPlayerRecord;

private:
    GameMenu& menu_;
    PopUpMessage& message_;
};

// The slide-in menu of a game of the profile screens: save, save as, a new game, home, log out
// and quit, with the question before a game that is not saved is left.
class GameMenu : public ExtendedMenu {
public:
    GameMenu(platform::App& app, SceneLoader& loader, GameTable& table);
    // The dialogs and the save-as panel, on the screen's root after the menu.
    void AddDialogs(platform::Node& root);

    void SettingsBtn();
    void ReturnBtn() override;
    void SaveBtn();
    void SaveAsBtn();
    void StartNewGameBtn();
    void GoHomeBtn();
    void LogOutBtn();
    void QuitBtn();

    platform::Button* btnSave;
    platform::Button* btnSaveAs;
    platform::Button* btnNewGame;
    PopUpMessage* message = nullptr;
    PopUpYesNo* question = nullptr;
    SaveAs* saveAs = nullptr;

private:
    bool MaySave();
    bool GameEnded() const;
    // Leaves when the game is saved, else after a Yes to the question.
    void Leave(std::function<void()> go, bool clearData);

    GameTable& table_;
    SceneLoader& loader_;
};

// The game screen's addition on a game of the profile screens (one that carries its profile):
// the game menu on top, the game's own title, and back as home.
void AddProfileGameMenu(platform::App& app, GameScene& scene);

}  // namespace chess
