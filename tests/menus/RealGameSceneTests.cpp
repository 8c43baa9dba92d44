// The menus in front of the real game screen, when the game table is part of the build.
#ifdef CHESS_WITH_TABLE

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "menus/MenuTestSupport.h"
#include "table/AppOpeningBook.h"
#include "table/BoardScript.h"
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
        // Both popups have buttons of the same name, such as btnPlayAsWhite, so each tap names its
        // popup as well.
        for (const char* choice : c.choices) Tap(std::string(c.popup) + "/" + choice);
        Tap(std::string(c.popup) + "/btnPlay");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
        // The player has White in both cases, which puts the opponent's name and clock at the top.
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
    AddPlayer("Ann");
    OpenMenu();
    Tap("btnPlayComputer");
    Settle();
    for (const char* choice : {"btnBeginner", "btnTime10Min", "btnPlayAsBlack"})
        Tap(std::string("play_computer_popup/") + choice);
    // Starts before the tap on btnPlay, so that nothing logged from the start of the game on is
    // missed.
    testing::LogCapture log;
    Tap("play_computer_popup/btnPlay");
    // The book loads on a worker thread in real time, which Advance does not wait for. Without
    // this wait the computer could have to move before the book is there.
    AppOpeningBook(*app).WaitForLoad();  // the worker the start-up began
    ASSERT_TRUE(AppOpeningBook(*app).hasLoaded.load());
    // The player has Black, so the computer opens. The four seconds cover the fade and its first
    // move.
    automation->Advance(4.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_TRUE(log.Contains("Book move ")) << log.Text();
}

TEST_F(RealGameSceneTest, APgnCopyThatCannotReadTheProfileSaysSo) {
    AddPlayer("Ann");
    OpenMenu();
    Tap("btnPlayAFriend");
    Settle();
    Tap("play_a_friend_popup/btnPlayAsWhite");
    Tap("play_a_friend_popup/btnPlay");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    // Hidden only once the game is on screen, so that copying is the step that meets the failure.
    HideTable("Players");
    Tap("btnCopyPgn");
    EXPECT_EQ(app->popups().ToastText(),
              "Copied PGN to clipboard, naming you Player:\nthe players database could not be "
              "read.");
    // The copy is still made, with "Player" standing where Ann's name could not be read.
    EXPECT_NE(app->device.ClipboardText().find("[White \"Player\"]"), std::string::npos)
        << app->device.ClipboardText();
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
    automation->Advance(0.5f);
    ASSERT_TRUE(automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) /
                                       "game-pgn-profile-unread.png"));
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
        // Gives the result popup time to appear after resigning.
        automation->Advance(2.0f);
        ASSERT_TRUE(app->popups().IsShown("result_popup"));
        Tap("result_popup/btnNewGame");
        automation->Advance(1.5f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
        // The menu comes back with the setup popup of the kind just played already open.
        EXPECT_TRUE(app->popups().IsShown(kind[1]));
        // Clears the popup away, or it would still be up when the next pass taps the menu.
        app->popups().HideAll();
    }
}

// Every screen real: the game, the history list and the review.
class GameRoundTripTest : public MenuTest {
protected:
    void SetUp() override {
        // An empty list makes Register replace nothing.
        standIns = {};
        MenuTest::SetUp();
        app->ads().SetInterstitialAvailable(false);
        AddPlayer("Ann");
    }

    void TapSquare(const std::string& square) { Tap(BoardScript::SquareNodeName(square)); }

    // Opens the history from the menu and the review of the listed game `item`.
    void Review(const std::string& item) {
        OpenMenu();
        Tap("btnGameHistory");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
        Tap(item);
        automation->Advance(0.5f);
        EXPECT_EQ(Read("Info4"), "Game Result: 1-0 Checkmate");
        // The checks fit one particular game: seven half-moves count as 4, the last of them
        // White's alone. A test that reviews another game needs other values here.
        EXPECT_EQ(Read("Info6"), "Moves Played: 4");
        Tap("btnAction");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    }

    // The review log's move texts and times in playing order (White, Black, White, ...).
    std::vector<std::pair<std::string, double>> LoggedMoves(std::size_t count) {
        std::vector<std::pair<std::string, double>> logged;
        for (std::size_t n = 0; n < count; ++n) {
            const std::string cell =
                "LogRow" + std::to_string(n / 2 + 1) + (n % 2 == 0 ? " White" : " Black");
            logged.emplace_back(Read(cell), std::atof(Read(cell + "Time").c_str()));
        }
        return logged;
    }
};

TEST_F(GameRoundTripTest, AFinishedGameThatCannotBeArchivedSaysSo) {
    OpenMenu();
    Tap("btnPlayAFriend");
    Settle();
    for (const char* choice : {"btnPlayAsWhite", "btnPlay"})
        Tap(std::string("play_a_friend_popup/") + choice);
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    // The game is already running, so only the archiving at its end fails.
    HideTable("GameRecords");
    // The squares are tapped in pairs, from and to: f3, e5, g4 and Qh4, which is mate after four
    // half-moves.
    for (const char* square : {"f2", "f3", "e7", "e5", "g2", "g4", "d8", "h4"}) {
        TapSquare(square);
        automation->Advance(0.3f);
    }
    automation->Advance(2.0f);
    // The result is shown all the same; the failure is only reported beside it.
    ASSERT_TRUE(app->popups().IsShown("result_popup"));
    EXPECT_EQ(app->popups().ToastText(), "The game could not be added to the history.");
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
}

TEST_F(GameRoundTripTest, AGameMatedOnTheBoardKeepsEveryMovesTimeThroughRestartExportAndImport) {
    // Seconds of thought before each move, far enough apart that a time given to the wrong
    // move or colour shows; the taps add a little, and White's clock starts with the fade in.
    struct Ply {
        const char* from;
        const char* to;
        const char* san;
        float seconds;
    };
    // The times rise by three seconds from 2 to 20 and are checked to within one, so a swapped
    // pair cannot pass. White uses about 44 seconds and Black about 33, far from the five minutes
    // each has.
    const std::vector<Ply> game = {{"e2", "e4", "e4", 2.0f},    {"e7", "e5", "e5", 5.0f},
                                   {"f1", "c4", "Bc4", 8.0f},   {"b8", "c6", "Nc6", 11.0f},
                                   {"d1", "h5", "Qh5", 14.0f},  {"g8", "f6", "Nf6", 17.0f},
                                   {"h5", "f7", "Qxf7#", 20.0f}};
    OpenMenu();
    Tap("btnPlayAFriend");
    Settle();
    for (const char* choice : {"btnTime5Min", "btnTimeIncrement0s", "btnPlayAsWhite", "btnPlay"})
        Tap(std::string("play_a_friend_popup/") + choice);
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    for (const Ply& ply : game) {
        automation->Advance(ply.seconds);
        TapSquare(ply.from);
        TapSquare(ply.to);
        automation->Advance(0.3f);
    }
    automation->Advance(2.0f);
    ASSERT_TRUE(app->popups().IsShown("result_popup"));

    // A new run on the same data folder.
    StopApp();
    // The carried game lives in a singleton that outlasts the app within one process. Clearing it
    // makes the next start as bare as a real one, leaving the review to the stored data alone.
    ChessGameDataManager::Instance().ClearData();
    StartApp();
    Register();
    app->ads().SetInterstitialAvailable(false);
    Review("Game1");
    // Kept as the reference for both later comparisons, with the exported clocks and with the
    // imported game.
    const auto played = LoggedMoves(game.size());
    for (std::size_t n = 0; n < game.size(); ++n) {
        SCOPED_TRACE("move " + std::to_string(n + 1));
        EXPECT_GE(played[n].second, game[n].seconds);
        // One second of slack for the taps and the steps between the moves.
        EXPECT_LE(played[n].second, game[n].seconds + 1.0);
    }
    EXPECT_EQ(Read("LogResult"), "1-0");

    Tap("btnExportPgn");
    const std::string pgn = app->device.ClipboardText();
    EXPECT_NE(pgn.find("[White \"Ann\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[Black \"Opponent\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[TimeControl \"300+0\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[Result \"1-0\"]"), std::string::npos) << pgn;
    // The movetext read by hand: each move's comment carries the mover's clock after it.
    const std::string movetext = pgn.substr(pgn.find("\n\n") + 2);
    std::vector<std::string> sans;
    std::vector<double> clocks;
    // A match is either a whole comment, its inside in group 1, or a single word in group 2. In
    // "1. e4 {[%clk 0:04:58]}" the words are "1." and "e4", and the comment comes out in one piece
    // despite its space.
    const std::regex token(R"(\{([^}]*)\}|(\S+))");
    for (auto it = std::sregex_iterator(movetext.begin(), movetext.end(), token);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[2].matched) {
            const std::string word = (*it)[2];
            // Move numbers such as "1." or "1..." end in a dot and are dropped. The result "1-0"
            // does not, and stays as the last word.
            if (word.back() != '.') sans.push_back(word);
            continue;
        }
        // Held in a local because the match below keeps iterators into the string it searched.
        const std::string comment = (*it)[1];
        std::smatch clock;
        ASSERT_TRUE(
            std::regex_search(comment, clock, std::regex(R"(\[%clk (\d+):(\d\d):(\d\d)\])")))
            << "a comment without a clock: " << comment;
        // The move is already in the list when its comment is read: after e4 there is one move and
        // no clock yet.
        EXPECT_EQ(clocks.size() + 1, sans.size()) << "the clock follows its move: " << movetext;
        // Turned into seconds left: 0:04:58 gives 4 * 60 + 58 = 298.
        clocks.push_back(std::stoi(clock[1]) * 3600 + std::stoi(clock[2]) * 60 +
                         std::stoi(clock[3]));
    }
    std::vector<std::string> expectedSans;
    for (const Ply& ply : game) expectedSans.push_back(ply.san);
    // The scan also collects the closing result, so it is expected here too.
    expectedSans.push_back("1-0");
    EXPECT_EQ(sans, expectedSans) << movetext;
    ASSERT_EQ(clocks.size(), game.size()) << movetext;
    // Index 0 is White's clock and 1 Black's, both from 300 seconds. With no increment each move
    // only takes its own time away: about 298 after White's first, 295 after Black's first and 256
    // for White at the end.
    double left[2] = {300.0, 300.0};
    for (std::size_t n = 0; n < game.size(); ++n) {
        left[n % 2] -= played[n].second;
        // The exported clocks have whole seconds while the logged times may have fractions, hence
        // the tolerance.
        EXPECT_NEAR(clocks[n], left[n % 2], 1.0) << "the clock after move " << n + 1;
    }

    // Imported back from the clipboard, it is the newest game of the history.
    Tap("btnBack");
    automation->Advance(1.2f);
    Tap("btnBack");
    automation->Advance(1.2f);
    OpenMenu();
    Tap("btnImportPgn");
    EXPECT_EQ(app->popups().ToastText(), "Game imported: Ann - Opponent");
    // The played game is still there as Game1, so the import becomes Game2. Review checks its
    // result and move count on the way.
    Review("Game2");
    const auto imported = LoggedMoves(game.size());
    EXPECT_EQ(Read("LogResult"), "1-0");
    // The clocks keep whole seconds.
    for (std::size_t n = 0; n < game.size(); ++n) {
        SCOPED_TRACE("move " + std::to_string(n + 1));
        // The move texts must match exactly; only the times may differ a little.
        EXPECT_EQ(imported[n].first, played[n].first);
        EXPECT_NEAR(imported[n].second, played[n].second, 1.0);
    }
}

}  // namespace
}  // namespace chess

#endif
