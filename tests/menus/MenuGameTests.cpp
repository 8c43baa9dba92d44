#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>

#include "menus/MenuTestSupport.h"
#include "opponent/StrengthTable.h"
#include "persistence/GameRecordEncoding.h"
#include "platform/Atlas.h"
#include "rewards/GemsManager.h"
#include "rules/AppFolders.h"

namespace chess {
namespace {

using testing::MenuTest;
using testing::StandInScene;

// Adds a ready resume question for the tests in which the saved game is deleted or becomes
// unreadable after it was offered. The row belongs to player 1, the id Ann gets as the first
// profile of a fresh database.
class MenuGameTest : public MenuTest {
protected:
    // Ann's unfinished computer game, offered for resuming.
    void OpenResumePopup() {
        AddPlayer("Ann");
        PlayerDb::SavedGameRecord row;
        row.playerID = 1;
        row.gameTitle = "Ann-1";
        row.timeControll = "300+0";
        row.isHumanWhite = "True";
        row.isHumanVsHuman = "False";
        row.AIStrength = "1";
        AddSavedGame(row);
        OpenMenu();
        Tap("btnPlayComputer");
        Settle();
        ASSERT_TRUE(app->popups().IsShown("resume_popup"));
    }
};

TEST_F(MenuGameTest, FirstStartCreatesExactlyOneGuestProfileAndClearsTheCarriedGame) {
    ChessGameDataManager::Instance().chessGameData.gameTitle = "left over";
    ChessGameDataManager::Instance().chessGameData.loadGame = true;
    app->ads().ShowBanner();
    OpenMenu();

    auto players = Players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_TRUE(std::regex_match(players[0].userName, std::regex("Guest[0-8]{6}")))
        << players[0].userName;
    EXPECT_EQ(players[0].defaultDifficulty, "0");
    EXPECT_EQ(ChessGameDataManager::Instance().chessGameData.gameTitle, "");
    EXPECT_FALSE(ChessGameDataManager::Instance().chessGameData.loadGame);
    EXPECT_FALSE(app->ads().BannerShown());
    EXPECT_TRUE(automation->IsVisible("PanelPlay"));

    // Later visits and later runs make no second profile.
    OpenMenu();
    // The data folder outlives StopApp, so the second app meets the database of the first. The
    // shared connection is closed between them so that the profile is read from the file again.
    StopApp();
    SqlHelper::Close();
    StartApp();
    Register();
    OpenMenu();
    players = Players();
    ASSERT_EQ(players.size(), 1u);
}

TEST_F(MenuGameTest, GuestNamesNeverUseTheDigitNine) {
    // Many draws from the app's generator: every digit is 0..8 and more than one digit occurs.
    std::string digits;
    // Forty names of six digits give 240 digits. Drawn evenly from ten digits, they would miss a 9
    // about once in a hundred billion times, so the check below does not pass by luck.
    for (int run = 0; run < 40; ++run) {
        SqlHelper::Close();
        // Without the file there are no profiles, which makes the menu draw a new guest name; the
        // connection is closed first because an open one would keep using the deleted file.
        std::filesystem::remove(Folder() / SqlHelper::FILE_NAME);
        OpenMenu();
        const std::string name = FirstName();
        ASSERT_EQ(name.size(), 11u);
        digits += name.substr(5);
    }
    EXPECT_EQ(digits.find('9'), std::string::npos);
    EXPECT_NE(digits.find('8'), std::string::npos);
    EXPECT_NE(digits.find('0'), std::string::npos);
}

TEST_F(MenuGameTest, TabsShowTheirPanelAndMarkTheirButton) {
    OpenMenu();
    const char* tabs[] = {"TabPlay", "TabPuzzles", "TabSettings", "TabShop"};
    const char* panels[] = {"PanelPlay", "PanelPuzzles", "PanelSettings", "PanelShop"};
    const platform::Color active = platform::Color::Rgba8(250, 180, 60);
    const platform::Color normal = platform::Color::Rgba8(255, 255, 255);
    // Begins with a tab other than the one shown at first, so each tap is a real change, and ends
    // on Play, from where the more-gems check starts. After each tap all four tabs are checked, so
    // a panel left visible is noticed.
    for (int chosen : {2, 1, 3, 0}) {
        SCOPED_TRACE(tabs[chosen]);
        Tap(tabs[chosen]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(automation->IsVisible(panels[i]), i == chosen) << panels[i];
            EXPECT_FLOAT_EQ(automation->Find(tabs[i])->opacity, i == chosen ? 1.0f : 0.45f)
                << tabs[i];
            EXPECT_EQ(automation->Find(std::string(tabs[i]) + " Icon")->color,
                      i == chosen ? active : normal);
        }
    }
    // The puzzles panel holds its title for now.
    EXPECT_EQ(Read("PanelPuzzles/PuzzlesTitle"), "Puzzles");
    EXPECT_EQ(Read("PanelShop/ShopTitle"), "Shop");

    // The more-gems button opens the shop.
    Tap("btnMoreGems");
    EXPECT_TRUE(automation->IsVisible("PanelShop"));
    EXPECT_FALSE(automation->IsVisible("PanelPlay"));
}

TEST_F(MenuGameTest, TheGemCounterShowsTheBalanceAndFollowsIt) {
    OpenMenu();
    EXPECT_EQ(Read("GemsUI/gems"), "100");
    GemsManager::Instance().GiveGems(-20);
    automation->Advance(0.7f);  // it counts down to the new balance
    EXPECT_EQ(Read("GemsUI/gems"), "80");
}

TEST_F(MenuGameTest, EachPlayButtonOffersToResumeItsOwnSlot) {
    AddPlayer("Ann");
    OpenMenu();
    PlayerDb::SavedGameRecord row;
    row.playerID = 1;
    row.moves = "796:1804";
    row.timeUsage = "1500:2250";
    row.AIStrength = "2";
    row.isHumanWhite = "False";
    row.startDate = "2026-12-01 10:00:00";
    row.gameTitle = "Ann-1";
    row.unmakesLimit = 1000;
    row.unmakesMade = 2;
    row.timeControll = "600+5";
    row.isHumanVsHuman = "False";

    // Only the computer slot is taken: the friend button goes straight to its setup.
    AddSavedGame(row);
    Tap("btnPlayAFriend");
    Settle();
    EXPECT_TRUE(app->popups().IsShown("play_a_friend_popup"));
    EXPECT_FALSE(app->popups().IsShown("resume_popup"));
    Tap("play_a_friend_popup/btnClose");
    Settle();

    // The same record with a new title and isHumanVsHuman True becomes a second row, so both slots
    // are taken from here on.
    row.gameTitle = "Ann-2";
    row.AIStrength = "Opponent";
    row.isHumanVsHuman = "True";
    row.isHumanWhite = "true";
    row.timeControll = "300+0";
    AddSavedGame(row);

    struct Case {
        const char* button;
        const char* setupPopup;
    };
    for (const Case& c : {Case{"btnPlayComputer", "play_computer_popup"},
                          Case{"btnPlayAFriend", "play_a_friend_popup"}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        Settle();
        EXPECT_TRUE(app->popups().IsShown("resume_popup"));
        EXPECT_FALSE(app->popups().IsShown(c.setupPopup));
        // New game in the resume popup opens the matching setup.
        Tap("resume_popup/btnNewGame");
        Settle();
        EXPECT_FALSE(app->popups().IsShown("resume_popup"));
        EXPECT_TRUE(app->popups().IsShown(c.setupPopup));
        Tap(std::string(c.setupPopup) + "/btnClose");
        Settle();
        EXPECT_TRUE(app->popups().ShownIds().empty());
    }
}

TEST_F(MenuGameTest, ResumeCarriesTheSavedGameToTheGameScreen) {
    AddPlayer("Ann");
    OpenMenu();
    struct Case {
        const char* button;
        const char* title;
        const char* strength;
        const char* vsHuman;
        const char* analytics;
    };
    // The two rounds differ in what tells the slots apart. AIStrength is carried as text, so both
    // 3 and Opponent must arrive unchanged.
    for (const Case& c :
         {Case{"btnPlayComputer", "Ann-1", "3", "False", "Resume Play Computer"},
          Case{"btnPlayAFriend", "Ann-2", "Opponent", "True", "Resume Play a Friend"}}) {
        SCOPED_TRACE(c.button);
        PlayerDb::SavedGameRecord row;
        row.playerID = 1;
        row.moves = "796:1804:3380";
        row.timeUsage = "1500:2250:900";
        row.AIStrength = c.strength;
        // Written in capitals here and as False or True elsewhere: the flag must be read whatever
        // its case.
        row.isHumanWhite = "FALSE";
        row.startDate = "2026-12-01 10:00:00";
        row.gameTitle = c.title;
        row.unmakesLimit = 1000;
        row.unmakesMade = 2;
        // Split at the plus sign: 600 becomes initialTime and 5 timeIncrement.
        row.timeControll = "600+5";
        row.isHumanVsHuman = c.vsHuman;
        AddSavedGame(row);

        OpenMenu();
        Tap(c.button);
        Settle();
        Tap("resume_popup/btnResume");
        automation->Advance(1.2f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);

        const ChessGameData& data = StandInScene::seen;
        EXPECT_TRUE(data.loadGame);
        EXPECT_FALSE(data.newGame);
        EXPECT_TRUE(data.saved);
        EXPECT_EQ(data.AiStrength, c.strength);
        EXPECT_EQ(data.moves, "796:1804:3380");
        EXPECT_EQ(data.timeUsage, "1500:2250:900");
        EXPECT_FALSE(data.isHumanWhite);
        EXPECT_EQ(data.isHumanVsHuman, std::string(c.vsHuman) == "True");
        EXPECT_EQ(data.initialTime, 600);
        EXPECT_EQ(data.timeIncrement, 5);
        EXPECT_FLOAT_EQ(data.timeLeft, 0.0f);
        EXPECT_EQ(data.unmakesLimit, 1000);
        EXPECT_EQ(data.unmakesMade, 2);
        EXPECT_EQ(data.startDate, "2026-12-01 10:00:00");
        EXPECT_EQ(data.gameTitle, c.title);
        EXPECT_EQ(AnalyticsLines().back().find(c.analytics) != std::string::npos, true)
            << AnalyticsLines().back();
    }
}

TEST_F(MenuGameTest, ResumingAGameThatVanishedOffersANewGame) {
    // The popup is opened first, since the row has to vanish between the offer and the tap on
    // Resume.
    OpenResumePopup();
    {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.DeleteFromSavedGames("Ann-1", 1);
        writer.CloseDB();
    }
    Tap("resume_popup/btnResume");
    Settle();
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    EXPECT_EQ(app->popups().ToastText(), "The saved game could not be found.");
    // The player is not left at a dead end: the setup matching the lost computer game opens, and
    // the game scene never starts.
    EXPECT_TRUE(app->popups().IsShown("play_computer_popup"));
    EXPECT_EQ(StandInScene::starts, 0);
}

TEST_F(MenuGameTest, GameHistoryAndMoreGamesLeaveTheMenu) {
    OpenMenu();
    const std::string moreGames = Read("btnMoreGames");
    EXPECT_EQ(moreGames.rfind("More games: ", 0), 0u) << moreGames;
    Tap("btnMoreGames");
    ASSERT_FALSE(app->device.OpenedUrls().empty());
    EXPECT_EQ(app->device.OpenedUrls().back().rfind("market://details?id=com.example.", 0), 0u);
    EXPECT_NE(AnalyticsLines().back().find("app_open"), std::string::npos);
    // The prefix is 12 characters long, so substr(12) is the game's name as shown on the button,
    // which the analytics line must carry as well.
    EXPECT_NE(AnalyticsLines().back().find(moreGames.substr(12)), std::string::npos);

    Tap("btnGameHistory");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
    EXPECT_NE(AnalyticsLines().back().find("Game History"), std::string::npos);
}

// The guest profile the menu creates owns the imported games.
TEST_F(MenuGameTest, ImportPgnAddsTheClipboardGameToTheHistoryOrSaysWhatIsWrong) {
    OpenMenu();
    // Opens, reads and closes the database at each call, so the rows are those really stored. The
    // first player is the guest, the one profile here.
    const auto archive = [] {
        PlayerDbReader reader;
        reader.OpenDB();
        const auto first = reader.ReadFirstPlayer();
        auto rows = reader.ReadGameRecords(first.playerID);
        reader.CloseDB();
        return rows;
    };
    // After 3... a6 the bishop stands on b5, and f7 is on none of its diagonals. The legal moves
    // before it must not be stored either: an import is taken whole or not at all.
    app->device.CopyToClipboard("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxf7 *");
    Tap("btnImportPgn");
    EXPECT_EQ(app->popups().ToastText(),
              "Cannot import the PGN: \"Bxf7\" (move 4, White) is not a legal move.");
    EXPECT_TRUE(archive().empty());

    // The comment, the variation (2. f4) and the mark $1 are skipped, which leaves e4, e5, Nf3,
    // Nc6 and Bb5: the 5 moves counted below.
    app->device.CopyToClipboard(
        "[White \"Mo\"]\n[Black \"Lu\"]\n1. e4 e5 {a comment} 2. Nf3 (2. f4) Nc6 $1 3. Bb5 "
        "1/2-1/2");
    Tap("btnImportPgn");
    EXPECT_EQ(app->popups().ToastText(), "Game imported: Mo - Lu");
    const auto rows = archive();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ReadMoves(rows[0].moves).size(), 5u);
    // The part after the colon names how a game ended, as in 1-0:Checkmate; this PGN gives just
    // the score, so it stays empty.
    EXPECT_EQ(rows[0].gameResult, "1/2-1/2:");
    EXPECT_EQ(rows[0].gameTitle, "Mo - Lu");

    app->device.CopyToClipboard("");
    Tap("btnImportPgn");
    EXPECT_EQ(app->popups().ToastText(), "The clipboard is empty.");
    EXPECT_EQ(archive().size(), 1u);

    // What the text says is shown as it is written, never as markup, and never a screenful.
    app->device.CopyToClipboard("[White \"<color=#ff0000>Mo</color>\"]\n1. e4 *");
    Tap("btnImportPgn");
    // Each opening angle bracket is replaced by a similar-looking quotation mark, which is enough
    // to keep a tag from forming, so the closing one stays. Black has no header and shows as a
    // question mark.
    EXPECT_EQ(app->popups().ToastText(), "Game imported: \u2039color=#ff0000>Mo\u2039/color> - ?");
    app->device.CopyToClipboard("1. e4 " + std::string(1 << 20, 'Q'));
    Tap("btnImportPgn");
    EXPECT_LT(app->popups().ToastText().size(), 200u);
    EXPECT_EQ(archive().size(), 2u);
}

TEST_F(MenuGameTest, FailedReadsOfTheSavedGamesAreToldAndStartNoGameOverThem) {
    OpenResumePopup();
    // Hidden after the offer, so Resume meets a failing read and not a missing row, two cases the
    // menu must tell apart.
    HideTable("SavedGames");
    const std::string unread = "The players database could not be read.";
    // Neither "gone, here is a new game" nor "no game to resume, here is a new one".
    Tap("resume_popup/btnResume");
    Settle();
    EXPECT_EQ(app->popups().ToastText(), unread);
    EXPECT_EQ(app->popups().ShownIds(), std::vector<std::string>{"resume_popup"});
    Tap("resume_popup/btnClose");
    // Gives the first toast time to go, so that the equal text below comes from a second one.
    automation->Advance(4.0f);
    Tap("btnPlayComputer");
    Settle();
    EXPECT_EQ(app->popups().ToastText(), unread);
    EXPECT_TRUE(app->popups().ShownIds().empty());
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
}

TEST_F(MenuGameTest, ImportPgnWithoutTheProfilesReadSaysSoNotThatThereIsNoProfile) {
    OpenMenu();
    // The guest exists by now and the PGN is legal, so the failing read is the one thing left to
    // report.
    HideTable("Players");
    app->device.CopyToClipboard("1. e4 e5 *");
    Tap("btnImportPgn");
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
}

TEST_F(MenuGameTest, ExitAsksFirstAndEverySecondAskShowsAnInterstitial) {
    OpenMenu();
    Tap("btnExitGame");
    Settle();
    EXPECT_TRUE(app->popups().IsShown("exit_popup"));
    EXPECT_FALSE(app->ads().OverlayShown());
    Tap("exit_popup/btnNotNow");
    Settle();
    EXPECT_FALSE(app->popups().IsShown("exit_popup"));
    EXPECT_FALSE(app->QuitRequested());

    Tap("btnExitGame");
    Settle();
    // The first ask brought no ad, the second does, over the exit popup. The ad's close button is
    // tapped after the countdown has run out, with half a second to spare.
    EXPECT_TRUE(app->ads().OverlayShown());
    automation->Advance(app->ads().countdownSeconds + 0.5f);
    Tap("Ad Close");
    Settle();
    Tap("exit_popup/btnClose");
    Settle();
    EXPECT_FALSE(app->popups().IsShown("exit_popup"));

    Tap("btnExitGame");
    Settle();
    Tap("exit_popup/btnExit");
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(MenuGameTest, AnUnreadablePlayersDatabaseIsReportedAndNothingStarts) {
    // A link to itself where the database file should be: SQLite cannot open it, and it is no
    // damaged file that could be set aside.
    SqlHelper::Close();
    // The relative target is looked up in the link's own folder, so the link leads back to itself
    // and opening fails. create_symlink throws if the name exists, so no database may be there
    // yet.
    std::filesystem::create_symlink(SqlHelper::FILE_NAME, Folder() / SqlHelper::FILE_NAME);
    OpenMenu();
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be opened.");
    Tap("btnPlayComputer");
    Settle();
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
    EXPECT_TRUE(app->popups().ShownIds().empty());
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
}

TEST_F(MenuGameTest, AnUnusablePlayersDatabaseIsSetAsideAndThePlayerToldOnce) {
    // Tables of the right names with other columns: every query would fail.
    StopApp();
    SqlHelper::Close();
    // SQLite keeps its write-ahead log and the log's index in the -wal and -shm files; left
    // behind, they would belong to a database other than the one made next.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(Folder() / (std::string(SqlHelper::FILE_NAME) + suffix));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((Folder() / SqlHelper::FILE_NAME).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Players (id INTEGER, name TEXT);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    StartApp();
    Register();
    OpenMenu();
    EXPECT_EQ(app->popups().ToastText(),
              "The players database was damaged. It was set aside and a new one started.");
    const std::filesystem::path folder = CHESS_ARTIFACTS_DIR;
    std::filesystem::create_directories(folder);
    Settle();  // the toast fully shown
    EXPECT_TRUE(automation->Screenshot(folder / "menu-players-database-set-aside.png"));
    EXPECT_EQ(Players().size(), 1u);  // a new guest profile in the new database
    Tap("btnPlayComputer");
    Settle();
    EXPECT_EQ(app->popups().ShownIds().size(), 1u);
    // Told once: the next visit of the menu says nothing.
    automation->Advance(5.0f);
    OpenMenu();
    EXPECT_EQ(app->popups().ToastText(), "");
}

TEST_F(MenuGameTest, TheComputerPopupShowsTheMeasuredEstimatesOfItsTable) {
    // A new measurement is a new table in the read-only data folder, nothing else.
    const std::filesystem::path data = std::filesystem::path(CHESS_ARTIFACTS_DIR) / "estimates";
    std::filesystem::create_directories(data);
    {
        std::ofstream table(data / STRENGTH_ESTIMATES_FILE);
        // Rows for three codes: 0 shows up at Beginner, 2 at Medium and 4 at Master. Easy has no
        // row. The margins are not part of the shown text.
        table << "code,estimate,margin\n0,610,90\n2,1450,60\n4,2230,70\n";
    }
    AppFolders folders = GetAppFolders();
    folders.readOnlyData = data;
    // Everything but the read-only folder is kept, so the app's other paths stay as they were. It
    // is set before the popup that shows the figures opens.
    SetAppFolders(folders);
    OpenMenu();
    Tap("btnPlayComputer");
    Settle();
    EXPECT_EQ(Read("play_computer_popup/btnBeginner/Estimate"), "\u2248 610");
    EXPECT_EQ(Read("play_computer_popup/btnMedium/Estimate"), "\u2248 1450");
    EXPECT_EQ(Read("play_computer_popup/btnMaster/Estimate"), "\u2248 2230");
    EXPECT_EQ(automation->Find("play_computer_popup/btnEasy/Estimate"), nullptr)
        << "a level the table does not measure shows no figure";
}

TEST_F(MenuGameTest, ScreenshotsOfTheMenu) {
    AddPlayer("Ann", "3");
    OpenMenu();
    const std::filesystem::path folder = CHESS_ARTIFACTS_DIR;
    std::filesystem::create_directories(folder);
    // The expectations cover just the writing of the pictures; how they look is not compared with
    // anything.
    EXPECT_TRUE(automation->Screenshot(folder / "menu-play.png"));
    Tap("TabSettings");
    EXPECT_TRUE(automation->Screenshot(folder / "menu-settings.png"));
    Tap("TabPlay");
    Tap("btnPlayComputer");
    Settle();
    EXPECT_TRUE(automation->Screenshot(folder / "menu-play-computer.png"));
    Tap("play_computer_popup/btnClose");
    Settle();
    Tap("btnPlayAFriend");
    Settle();
    EXPECT_TRUE(automation->Screenshot(folder / "menu-play-a-friend.png"));
}

}  // namespace
}  // namespace chess
