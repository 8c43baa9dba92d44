#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/FormLayout.h"
#include "menus/ListWithPreview.h"
#include "menus/PopUpDialogs.h"
#include "persistence/PlayerDb.h"
#include "platform/App.h"

namespace chess {

class SceneLoader;

// "GameCreationScene": the form of a new game of the current profile.
class GameCreationUI : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void PlayBtn();

    platform::InputField* txtGameName = nullptr;
    platform::Dropdown* drpDifficulty = nullptr;
    platform::Dropdown* drpColor = nullptr;
    platform::InputField* txtInitialTime = nullptr;
    platform::InputField* txtIncrement = nullptr;
    platform::InputField* txtTakebacks = nullptr;
    PopUpMessage* message = nullptr;
    PlayerDb::PlayerRecord currentPlayerRecord;

private:
    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

// "LoadGameScene": the current profile's saved games with a preview and the details of the
// selected one; loading waits for the opening book (or its failure) first.
class LoadGameUI : public platform::Scene {
public:
    static constexpr float BOOK_POLL_SECONDS = 0.1f;
    static constexpr float LOADING_BAR_WIDTH = 700.0f;

    void Start(platform::App& app) override;
    void LoadBtn();

    std::unique_ptr<ListWithPreview> layout;
    // Shown while the opening book loads: the share read with one decimal and a bar.
    platform::Node* loadingPanel = nullptr;
    platform::Text* loadingText = nullptr;
    platform::Quad* loadingBar = nullptr;
    platform::Quad* loadingBarFill = nullptr;
    PlayerDb::PlayerRecord currentPlayerRecord;

private:
    void ResetDetails();
    bool WaitForBook();

    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

// "GameManagerScene": renames and deletes the current profile's saved or finished games.
class GameManagerUI : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void TableViewDrp(int value);
    void UpdateGameNameBtn();
    void DeleteBtn();

    std::unique_ptr<ListWithPreview> layout;
    platform::Dropdown* drpTableView = nullptr;
    platform::Node* renamePanel = nullptr;
    platform::InputField* txtOldName = nullptr;
    platform::InputField* txtNewName = nullptr;
    platform::Button* btnRename = nullptr;
    platform::Button* btnDelete = nullptr;
    PopUpMessage* message = nullptr;
    PopUpYesNo* deletion = nullptr;
    bool savedGames = true;
    PlayerDb::PlayerRecord currentPlayerRecord;

private:
    void Fill();
    void Selected(ListItem& item);
    void Cleared();
    void Delete(PopUpYesNo::Anwser anwser);

    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
    // Read once at the start and changed with every rename and delete.
    std::vector<PlayerDb::SavedGameRecord> saved_;
    std::vector<PlayerDb::GameRecord> finished_;
    bool readFailed_ = false;
};

// "Game name '<name>' is already taken, please choose a different game name."
std::string GameNameTakenMessage(const std::string& name);
// Whether the profile has the title among its saved or its finished games; nothing when the
// database could not be read (a screen says so rather than taking the name as free).
std::optional<bool> IsGameNameTaken(const std::string& title, std::int32_t playerID);

void RegisterSavedGameScreens(platform::App& app);

}  // namespace chess
