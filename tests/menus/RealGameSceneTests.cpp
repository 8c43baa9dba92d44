// The menus in front of the real game screen, when the game table is part of the build.
#ifdef CHESS_WITH_TABLE

#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "opponent/OpeningBook.h"
#include "table/GameScene.h"

namespace chess {
namespace {

using testing::MenuTest;

class RealGameSceneTest : public MenuTest {
protected:
    void SetUp() override {
        standIns = {SceneNames::REVIEW_GAME_SCENE};
        MenuTest::SetUp();
        // An interstitial on the leave popup would cover its buttons.
        app->ads().SetInterstitialAvailable(false);
    }
};

TEST_F(RealGameSceneTest, TheGameScreenPlaysWhatThePopupsSetUp) {
    struct Case {
        const char* button;
        const char* popup;
        const char* choices[3];
        const char* opponent;
        const char* clock;
    };
    const Case cases[] = {
        {"btnPlayComputer",
         "play_computer_popup",
         {"btnEasy", "btnTime10Min", "btnPlayAsWhite"},
         "Easy",
         "10:00"},
        {"btnPlayAFriend",
         "play_a_friend_popup",
         {"btnTime15Min", "btnTimeIncrement2s", "btnPlayAsWhite"},
         "Opponent",
         "15:00"},
    };
    AddPlayer("Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        Tap(c.button);
        Settle();
        for (const char* choice : c.choices) Tap(std::string(c.popup) + "/" + choice);
        Tap(std::string(c.popup) + "/btnPlay");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
        EXPECT_EQ(Read("upperUsername"), c.opponent);
        // Black's clock has not started yet.
        EXPECT_EQ(Read("upperTimeDisplay"), c.clock);
        // Back on the menu, the carried game is cleared again.
        Tap("btnBack");
        Settle();
        Tap("save_exit_popup/btnExit");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
        EXPECT_EQ(ChessGameDataManager::Instance().chessGameData.gameTitle, "");
    }
}

TEST_F(RealGameSceneTest, AFreshStartPlaysABookMoveAtBeginner) {
    // The start-up of SetUp found a book loaded by an earlier test: start again without it.
    OpeningBook::Unload();
    StopApp();
    StartApp();
    Register();
    AddPlayer("Ann");
    OpenMenu();
    Tap("btnPlayComputer");
    Settle();
    for (const char* choice : {"btnBeginner", "btnTime10Min", "btnPlayAsBlack"})
        Tap(std::string("play_computer_popup/") + choice);
    testing::LogCapture log;
    Tap("play_computer_popup/btnPlay");
    OpeningBook::WaitForLoad();  // the worker the start-up began
    ASSERT_TRUE(OpeningBook::hasLoaded.load());
    automation->Advance(4.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_TRUE(log.Contains("Book move ")) << log.Text();
    OpeningBook::Unload();
}

TEST_F(RealGameSceneTest, NewGameOnTheResultOpensTheSetupPopupOfTheGamesKind) {
    const char* kinds[][2] = {{"btnPlayComputer", "play_computer_popup"},
                              {"btnPlayAFriend", "play_a_friend_popup"}};
    AddPlayer("Ann");
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind[0]);
        OpenMenu();
        Tap(kind[0]);
        Settle();
        Tap(std::string(kind[1]) + "/btnPlayAsWhite");
        Tap(std::string(kind[1]) + "/btnPlay");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
        Tap("btnSurrender");
        Settle();
        Tap("resign_popup/btnResign");
        automation->Advance(2.0f);
        ASSERT_TRUE(app->popups().IsShown("result_popup"));
        Tap("result_popup/btnNewGame");
        automation->Advance(1.5f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
        EXPECT_TRUE(app->popups().IsShown(kind[1]));
        app->popups().HideAll();
    }
}

}  // namespace
}  // namespace chess

#endif
