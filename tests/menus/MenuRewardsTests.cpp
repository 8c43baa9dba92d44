// The gift widget on the play tab and the theme shop on the shop tab, in the real menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "menus/MenuTestSupport.h"
#include "persistence/LocalDateTime.h"
#include "rewards/GemsManager.h"
#include "rewards/RewardClock.h"
#include "rewards/ThemeCatalogue.h"
#ifdef CHESS_WITH_TABLE
#include "table/GameScene.h"
#endif

namespace chess {
namespace {

using testing::MenuTest;

// The folder is made on each call, which does nothing when it already exists, so the first
// screenshot of a run has somewhere to go.
std::filesystem::path Artifact(const std::string& file) {
    std::filesystem::create_directories(CHESS_ARTIFACTS_DIR);
    return std::filesystem::path(CHESS_ARTIFACTS_DIR) / file;
}

class MenuRewardsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Comes after the base SetUp because it reads the app's running time, and so needs a
        // started app.
        FixClock();
    }
    // The reward clock stands at a known time and runs with the app.
    void FixClock() {
        const auto start = *ParseLocalDateTime("2026-05-04 18:30:00");
        // Elapsed time is counted from this reading: with 3.0 here and 4.5 later, the reward clock
        // says 18:30:01.5.
        const double appStart = app->RealTime();
        // The source looks up `app` whenever it is called, while `appStart` is fixed now; a new
        // app therefore needs a new call of FixClock.
        RewardClock::Instance().source = [this, start, appStart] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(app->RealTime() - appStart));
        };
    }
    // Scenes are registered on the app object and the clock is measured from its running time, so
    // both steps are repeated once the app is back up. The reward clock then stands at 18:30:00
    // again.
    void Restart() {
        StopApp();
        StartApp();
        Register();
        FixClock();
    }
    int Gems() const { return GemsManager::Instance().Gems; }
};

TEST_F(MenuRewardsTest, TheGiftCountsDownOnThePlayTab) {
    OpenMenu();
    automation->Advance(1.0f);
    EXPECT_TRUE(automation->IsVisible("PanelPlay/DailyRewards"));
    // The 21 characters are the six of "22:59:" and the fifteen of the colour tag, which leaves
    // the running seconds out of the comparison.
    EXPECT_EQ(Read("PanelPlay/timerText").substr(0, 21), "22:59:<color=#557190>");
    EXPECT_FALSE(automation->IsInteractable("btnOpenRewards"));
    Tap("TabShop");
    EXPECT_FALSE(automation->IsVisible("DailyRewards"));
}

TEST_F(MenuRewardsTest, ThemesAreBoughtOnTheShopTab) {
    GemsManager::Instance().GiveGems(150);  // 250
    OpenMenu();
    Tap("TabShop");
    ASSERT_TRUE(automation->IsVisible("ShopGame"));
    EXPECT_EQ(Read("ThemeItem 0 Price"), "Owned");
    Tap("ThemeItem 3 Button");
    Settle();
    Tap("unlock_theme_popup/btnUnlock");
    Settle();
    // From 250 gems down to 50: theme 3 costs 200 here.
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(Read("ThemeItem 3 Price"), "Owned");
    EXPECT_TRUE(automation->IsVisible("ThemeItem 3 Selected"));
    automation->Advance(0.7f);
    EXPECT_EQ(Read("GemsUI/gems"), "50");
    EXPECT_TRUE(automation->Screenshot(Artifact("menu-shop.png")));
    // The shop's back button leads to the play tab.
    Tap("ShopGame/btnBack");
    EXPECT_TRUE(automation->IsVisible("PanelPlay"));
}

#ifdef CHESS_WITH_TABLE
TEST_F(MenuRewardsTest, TheNextGameDrawsTheThemeBoughtInAnEarlierRun) {
    GemsManager::Instance().GiveGems(150);
    OpenMenu();
    Tap("TabShop");
    Tap("ThemeItem 1 Button");
    Settle();
    Tap("unlock_theme_popup/btnUnlock");
    Settle();

    // Set before Restart, whose Register call reads this list; the game screen is no longer in it
    // and stays real.
    standIns = {SceneNames::REVIEW_GAME_SCENE};
    Restart();
    app->ads().SetInterstitialAvailable(false);
    OpenMenu();
    Tap("TabShop");
    EXPECT_TRUE(automation->IsVisible("ThemeItem 1 Selected"));
    Tap("TabPlay");
    Tap("btnPlayAFriend");
    Settle();
    Tap("play_a_friend_popup/btnPlay");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    const ThemeLook& tournament = ThemeLooks()[1];
    // The cast gives null both for a node that was not found and for one that is not a Quad, which
    // the single assertion below covers.
    auto* a1 = dynamic_cast<platform::Quad*>(automation->Find("Quad File:0 Rank:0 ID:0"));
    auto* b1 = dynamic_cast<platform::Quad*>(automation->Find("Quad File:1 Rank:0 ID:1"));
    ASSERT_TRUE(a1 != nullptr && b1 != nullptr);
    EXPECT_EQ(a1->color, tournament.dark);
    EXPECT_EQ(b1->color, tournament.light);
    EXPECT_TRUE(automation->Screenshot(Artifact("game-tournament-theme.png")));
}
#endif

}  // namespace
}  // namespace chess
