#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Atlas.h"
#include "platform/Widgets.h"

namespace chess {

class DailyRewards;
class GemsUI;
class PuzzlesTab;
class SettingsPanel;

// "Menu": the tabbed main menu and the hub the game screens return to. It always acts for the
// first profile of the players database and makes a guest profile when there is none. It keeps
// one resumable game per kind (against the computer, against a friend) for that profile.
class MenuGame : public platform::Scene {
public:
    enum Tab { TAB_PLAY = 0, TAB_PUZZLES = 1, TAB_SETTINGS = 2, TAB_SHOP = 3 };

    void Start(platform::App& app) override;
    void OnApplicationPause(platform::App& app, bool paused) override;

    void CreateUserProfile();
    void OnClickTabPlay() { ShowTab(TAB_PLAY); }
    void OnClickTabPuzzles() { ShowTab(TAB_PUZZLES); }
    void OnClickTabSettings() { ShowTab(TAB_SETTINGS); }
    void OnClickTabShop() { ShowTab(TAB_SHOP); }
    void OnClickPlayComputer();
    void OnClickPlayAFriend();
    void OnClickNewGame();
    void OnClickResume();
    void OnPlayDailyPuzzles();
    void OnPlayPuzzleRace();
    void OnPlayCustomPuzzle();
    void OnLoadReviewGames();
    void OnLoadMoreGames();
    void OnExitGame();

    std::int32_t playType = 0;  // 0 against the computer, 1 against a friend
    platform::Color activeColor = platform::Color::Rgba8(250, 180, 60);
    platform::Color normalColor = platform::Color::Rgba8(255, 255, 255);

    // The cross-promotion slot: other apps, one picked at random per visit.
    std::vector<std::string> crossPromotionNames = {"Checkers Classic", "Sudoku Daily",
                                                    "Solitaire Zen"};
    std::vector<std::string> crossPromotionPackages = {"com.example.checkers", "com.example.sudoku",
                                                       "com.example.solitaire"};
    std::vector<std::string> crossPromotionIcons = {"circle", "star", "check"};
    int crossPromotionIndex = 0;

private:
    void BuildTopBar();
    void BuildPlayPanel(platform::Node& panel);
    void BuildTabBar();
    void RegisterPopups();
    void ShowTab(Tab tab);
    // Opens the resume popup when the first profile has an unfinished game of this kind, else
    // the matching new-game popup.
    void OpenGameSlot(std::int32_t type);
    // The first profile's name ("" when there is none) and whether reading it worked.
    bool ReadFirstProfileName(std::string& name);
    static const char* SetupPopupId(std::int32_t type);

    platform::App* app_ = nullptr;
    std::shared_ptr<platform::SpriteAtlas> pieces_;
    std::array<platform::Node*, 4> panels_{};
    std::array<platform::Button*, 4> tabButtons_{};
    std::array<platform::Node*, 4> tabIcons_{};
    GemsUI* gemsCounter_ = nullptr;
    DailyRewards* dailyRewards_ = nullptr;
    SettingsPanel* settingsPanel_ = nullptr;
    PuzzlesTab* puzzlesTab_ = nullptr;
};

}  // namespace chess
