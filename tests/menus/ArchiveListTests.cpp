// The archive list: finished games with a preview, the six info lines and the review button.
#include <gtest/gtest.h>

#include "menus/GameReviewMenu.h"
#include "menus/MenuTestSupport.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

using testing::MenuTest;
using testing::StandInScene;

// Runs the archive list, the review it leads to and the playback on the home screen through taps
// and texts read by node name. Moves turns coordinate texts into encoded moves, Archived wraps
// them in a finished game's row, and a test stores such rows before it opens the screen from the
// tabbed menu or from home. A list entry is named after the number of its stored row, so Game1 is
// the first game added, wherever it stands in the list. Tests move time on themselves, and a check
// that follows a scene change or a slide needs that time to have passed.
std::vector<std::uint16_t> Moves(const std::vector<std::string>& texts) {
    std::vector<std::uint16_t> moves;
    Position position;
    MoveGenerator generator;
    for (const std::string& text : texts) {
        // Zero stands for "not found". The text is looked up among the legal moves of the position
        // reached so far, so a list has to be a playable game from the start position.
        std::uint16_t found = 0;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove()))
            if (Move::ToCoordinateText(move) == text) found = move;
        EXPECT_NE(found, 0) << text;
        moves.push_back(found);
        position.MakeMove(found);
    }
    return moves;
}

// The defaults describe a game of five minutes without increment, played by a human with White
// against strength "1", which the list shows as Easy. The result joins score and reason with a
// colon, as in "1-0:Checkmate".
PlayerDb::GameRecord Archived(std::int32_t playerID, const std::string& title,
                              const std::vector<std::uint16_t>& moves, const std::string& result,
                              const std::string& timeControl = "300+0",
                              const std::string& strength = "1", bool humanWhite = true) {
    PlayerDb::GameRecord row;
    row.playerID = playerID;
    row.gameTitle = title;
    row.moves = WriteMoves(moves);
    row.timeUsage = "1000:2000";
    row.AIStrength = strength;
    row.isHumanWhite = WriteFlag(humanWhite);
    row.startDate = "2026-12-24 18:30:00";
    row.endDate = "2026-12-24";
    row.timeControll = timeControl;
    row.gameResult = result;
    // Stays "False" even in rows that stand for a game with a friend; the tests mark those through
    // the strength text "Opponent".
    row.isHumanVsHuman = "False";
    return row;
}

class ArchiveListTest : public MenuTest {
protected:
    void SetUp() override {
        standIns = {SceneNames::GAME_SCENE};
        MenuTest::SetUp();
        // Ann is added first and gets player ID 1, Bob gets 2. The rows passed to Archived rely on
        // this order.
        AddPlayer("Ann");
        AddPlayer("Bob");
    }

    void OpenFromMenu() {
        OpenMenu();
        Tap("btnGameHistory");
        automation->Advance(1.2f);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
    }

    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (int i = 1; i <= 6; ++i) lines.push_back(Read("Info" + std::to_string(i)));
        return lines;
    }

    // Turns a square into its node's name with file and rank counted from 0: e2 gives index 1 * 8
    // + 4 = 12, so "Piece File:4 Rank:1".
    static std::string Piece(const std::string& square) {
        const int index = (square[1] - '1') * 8 + (square[0] - 'a');
        return "Piece File:" + std::to_string(index % 8) + " Rank:" + std::to_string(index / 8);
    }
};

const std::vector<std::string> kEmptyInfo = {"Game Name:",   "AI Strength:",  "Creation Date:",
                                             "Game Result:", "Time Control:", "Moves Played:"};

TEST_F(ArchiveListTest, TheMenuListsTheFirstProfilesGamesNewestFirstByOpponent) {
    // The five rows become Game1 to Game5 in this order. Game2 is Bob's and must be missing from
    // Ann's list.
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4", "e7e5", "g1f3"}), "1-0:Checkmate"));
    AddFinishedGame(Archived(2, "Bob-1", Moves({"d2d4"}), "0-1:Surrender"));
    AddFinishedGame(
        Archived(1, "Ann-2", Moves({"d2d4", "d7d5"}), "1/2-1/2:Stalemate", "600+5", "9", false));
    AddFinishedGame(Archived(1, "Ann-3", Moves({"c2c4"}), "0-1:Surrender", "300+0", "Opponent"));
    AddFinishedGame(Archived(1, "Mo - Lu", Moves({"g1f3"}), "1-0:Surrender", "0+0", "Imported"));
    OpenFromMenu();
    EXPECT_FALSE(automation->IsVisible("EmptyMarker"));
    std::vector<std::string> order;
    // Walks the children of the node that holds Game1, which gives the rows in their order on the
    // list.
    for (const auto& row : automation->Find("Game1")->Parent()->Children())
        order.push_back(row->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Game5", "Game4", "Game3", "Game1"}))
        << "newest first; Bob's game is not Ann's";
    struct Row {
        const char* node;
        const char* opponent;
        const char* result;
    };
    for (const Row& row :
         {Row{"Game5", "Imported: Mo \u2013 Lu", "1-0"}, Row{"Game4", "Friend", "0-1"},
          Row{"Game3", "Computer", "1/2-1/2"}, Row{"Game1", "Easy", "1-0"}}) {
        SCOPED_TRACE(row.node);
        EXPECT_EQ(Read(std::string(row.node) + " Name"), row.opponent);
        EXPECT_EQ(Read(std::string(row.node) + " Result"), row.result);
        EXPECT_EQ(Read(std::string(row.node) + " Date"), "2026-12-24");
    }
    // The stored time is in seconds and shown as minutes and increment: "300+0" becomes 5|0 and
    // "600+5" becomes 10|5.
    EXPECT_EQ(Read("Game1 Time"), "5|0");
    EXPECT_EQ(Read("Game3 Time"), "10|5");
    EXPECT_EQ(InfoLines(), kEmptyInfo);
    EXPECT_FALSE(automation->IsVisible(Piece("e2"))) << "no preview without a selection";
    EXPECT_FALSE(automation->IsVisible("btnAction"));

    // Neither a friend nor an imported game had the computer as its opponent.
    Tap("Game4");
    automation->Advance(0.5f);
    EXPECT_EQ(Read("Info2"), "AI Strength: none (friend)");
    Tap("Game5");
    automation->Advance(0.5f);
    EXPECT_EQ(Read("Info2"), "AI Strength: none (imported)");
    Tap("Game3");
    automation->Advance(0.5f);
    // Strength "9" has no name of its own, so the row says Computer and the info line says
    // unknown.
    EXPECT_EQ(Read("Info2"), "AI Strength: unknown");
    ASSERT_TRUE(automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) /
                                       "archive-opponents.png"));
}

TEST_F(ArchiveListTest, SelectingShowsTheGameAndTappingItAgainResetsEverything) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4", "e7e5", "g1f3"}), "1-0:Checkmate"));
    AddFinishedGame(Archived(1, "Ann-2", Moves({"d2d4"}), "0-1:OutOfTime", "600+5", "3", false));
    OpenFromMenu();
    Tap("Game1");
    automation->Advance(0.5f);
    // Three half-moves count as two moves, the second being White's g1f3 without a reply.
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"Game Name: Ann-1", "AI Strength: Easy",
                                        "Creation Date: 2026-12-24", "Game Result: 1-0 Checkmate",
                                        "Time Control: 5|0", "Moves Played: 2"}));
    EXPECT_TRUE(automation->IsVisible("btnAction"));
    EXPECT_TRUE(automation->IsInteractable("btnAction"));
    EXPECT_EQ(automation->ReadText(Piece("f3")).value_or(""), "Knight W");
    // The final position is shown, so e2 has no piece node left after e2e4.
    EXPECT_EQ(automation->Find(Piece("e2")), nullptr);

    // Another game: its own lines and its final position, seen from Black's side. A move is
    // White's and Black's turn: one half-move counts as one move too.
    Tap("Game2");
    automation->Advance(0.5f);
    EXPECT_EQ(Read("Info2"), "AI Strength: Hard");
    EXPECT_EQ(Read("Info5"), "Time Control: 10|5");
    EXPECT_EQ(Read("Info6"), "Moves Played: 1");
    EXPECT_EQ(automation->ReadText(Piece("d4")).value_or(""), "Pawn W");

    // A second tap on the selected row clears the selection.
    Tap("Game2");
    automation->Advance(0.5f);
    EXPECT_EQ(InfoLines(), kEmptyInfo);
    EXPECT_FALSE(automation->IsVisible(Piece("e2")));
    EXPECT_FALSE(automation->IsVisible("btnAction"));
    // Hidden is not enough: the button must also stop taking taps while nothing is selected.
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
}

TEST_F(ArchiveListTest, ReviewCarriesTheGameToTheReviewScreen) {
    app->ReplaceScene(SceneNames::GAME_REVIEW_SCENE,
                      [] { return std::make_unique<StandInScene>(); });
    const auto moves = Moves({"f2f3", "e7e5", "g2g4", "d8h4"});
    AddFinishedGame(Archived(1, "Ann-1", moves, "0-1:Checkmate", "300+2"));
    // A puzzle entry left in the settings from before; opening a review has to remove it, as
    // checked at the end.
    GetSettingsStore().SetString(StoredKeys::GAME_PUZZLE, "x");
    OpenFromMenu();
    Tap("Game1");
    automation->Advance(0.5f);
    Tap("btnAction");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    const ChessGameData& seen = StandInScene::seen;
    EXPECT_FALSE(seen.loadGame);
    EXPECT_EQ(seen.moves, WriteMoves(moves));
    // The stored "0-1:Checkmate" arrives split at the colon, and "300+2" as two numbers.
    EXPECT_EQ(seen.gameResult, "0-1");
    EXPECT_EQ(seen.gameResultCode, "Checkmate");
    EXPECT_EQ(seen.initialTime, 300);
    EXPECT_EQ(seen.timeIncrement, 2);
    EXPECT_EQ(seen.gameTitle, "Ann-1");
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::GAME_PUZZLE));
}

TEST_F(ArchiveListTest, FromHomeItListsTheCurrentProfilesGamesAndGoesBackHome) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4"}), "1-0:Checkmate"));
    AddFinishedGame(Archived(2, "Bob-1", Moves({"d2d4"}), "0-1:Checkmate"));
    // From home the stored user name decides whose games are listed, while the tabbed menu takes
    // the first profile.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    Tap("btnReviewGame");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
    EXPECT_EQ(Read("Game2 Result"), "0-1");
    EXPECT_EQ(automation->Find("Game1"), nullptr);
    Tap("btnBack");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
}

TEST_F(ArchiveListTest, AnEmptyArchiveSaysSo) {
    OpenFromMenu();
    EXPECT_TRUE(automation->IsVisible("EmptyMarker"));
    EXPECT_EQ(Read("EmptyMarker"), "No finished games yet.");
    Tap("btnBack");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
}

TEST_F(ArchiveListTest, AFailedReadSaysSoInsteadOfAnEmptyArchive) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4"}), "1-0:Checkmate"));
    // The game is stored before its table is hidden, so an "empty" message here would be untrue.
    HideTable("GameRecords");
    OpenFromMenu();
    EXPECT_EQ(Read("EmptyMarker"),
              "The players database could not be read. Please try again later.");
    // The failed read must not leave the database open behind it.
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
}

TEST_F(ArchiveListTest, AProfileThatCannotBeReadIsToldNotListedAsNobodysGames) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4"}), "1-0:Checkmate"));
    OpenMenu();
    // Hidden only after the menu has opened, so that the failure falls into the step that opens
    // the archive.
    HideTable("Players");
    Tap("btnGameHistory");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
}

TEST_F(ArchiveListTest, ADamagedGamePreviewsUpToItsFirstIllegalMove) {
    std::vector<std::uint16_t> moves = Moves({"e2e4", "e7e5"});
    moves.push_back(moves[1]);  // Black's move again, on White's turn
    AddFinishedGame(Archived(1, "Ann-1", moves, "1-0:Checkmate"));
    OpenFromMenu();
    Tap("Game1");
    automation->Advance(0.5f);
    EXPECT_EQ(automation->ReadText(Piece("e4")).value_or(""), "Pawn W");
    EXPECT_EQ(automation->ReadText(Piece("e5")).value_or(""), "Pawn B");
    // The preview stops at the position before the illegal third move, so the knight has not left
    // g1.
    EXPECT_EQ(automation->ReadText(Piece("g1")).value_or(""), "Knight W");
}

TEST_F(ArchiveListTest, AFinishedGameIsOpenedFromTheHistoryAndSteppedThrough) {
    const auto moves = Moves({"e2e4", "e7e5", "d1h5", "d8g5"});
    AddFinishedGame(Archived(1, "Ann-1", moves, "1-0:Surrender", "600+0", "4"));
    AddFinishedGame(Archived(1, "Ann-2", Moves({"c2c4", "e7e5", "b1c3"}), "0-1:OutOfTime", "300+5",
                             "0", false));
    AddFinishedGame(Archived(1, "Ann-3", Moves({"g1f3"}), "1/2-1/2:Repetition", "900+0", "2"));
    OpenFromMenu();
    Tap("Game1");
    automation->Advance(0.5f);
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "archive-list.png"));
    Tap("btnAction");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    Tap("btnLast");
    automation->Advance(0.5f);
    // The review counts half-moves, unlike the list's "Moves Played" line, which would show 2 for
    // this game.
    EXPECT_EQ(Read("movePointerText"), "Move 4 of 4");
    EXPECT_EQ(Read("LogResult"), "1-0");

    // Back in the history under the review's banner, the next game can be opened too.
    Tap("btnBack");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::REVIEW_GAME_SCENE);
    Tap("Game2");
    automation->Advance(0.5f);
    Tap("btnAction");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

// Adds nothing to the fixture; it only gives the playback tests a suite name of their own.
class HomeAutoPlayTest : public ArchiveListTest {};

TEST_F(HomeAutoPlayTest, HomePlaysOneOfTheProfilesGamesOneMoveASecond) {
    // Ten half-moves: the playback counts moves, not characters of the stored text.
    const auto moves =
        Moves({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "c2c3", "g8f6", "d2d4", "e5d4"});
    AddFinishedGame(Archived(2, "Bob-1", moves, "0-1:OutOfTime", "300+0", "3"));
    // Ann's game must not be the one that plays, since Bob is the current profile.
    AddFinishedGame(Archived(1, "Ann-1", Moves({"d2d4"}), "1-0:Checkmate"));
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    EXPECT_EQ(Read("AutoPlayNames"), "Bob  vs  Hard");
    // At one move a second, 1.4 seconds are enough for the first move, e2e4, and too short for the
    // second.
    automation->Advance(1.4f);
    EXPECT_EQ(automation->ReadText(Piece("e4")).value_or(""), "Pawn W");
    automation->Advance(4.0f);
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "home-auto-play.png"));
    // The advances now add up to 10.4 seconds, enough for all ten half-moves. The last one, e5d4,
    // puts a black pawn on d4.
    automation->Advance(5.0f);
    EXPECT_EQ(automation->ReadText(Piece("d4")).value_or(""), "Pawn B");
    EXPECT_EQ(Read("AutoPlayResult"), "") << "a loss on time waits one more second";
    // At 11.1 seconds in total the extra second has passed and the result appears.
    automation->Advance(0.7f);
    EXPECT_EQ(Read("AutoPlayResult"), "Black Won  OutOfTime");
    // The buttons in front still work.
    Tap("btnLoadGame");
}

TEST_F(HomeAutoPlayTest, WithoutAGameNothingPlays) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"d2d4"}), "1-0:Checkmate"));
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    // The only stored game is Ann's, so for Bob the board stays hidden instead of showing another
    // profile's game.
    EXPECT_FALSE(automation->IsVisible("AutoPlayBoard"));
    automation->Advance(3.0f);
    EXPECT_EQ(Read("AutoPlayResult"), "");
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

TEST_F(ArchiveListTest, AReviewFromHomeHasTheSlideInMenuThatGoesHomeWithoutTheGame) {
    AddFinishedGame(Archived(2, "Bob-1", Moves({"e2e4"}), "1-0:Checkmate"));
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    Tap("btnReviewGame");
    automation->Advance(1.2f);
    Tap("Game1");
    automation->Advance(0.5f);  // the review button slides in
    Tap("btnAction");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    EXPECT_EQ(ChessGameDataManager::Instance().chessGameData.gameTitle, "Bob-1");
    Tap("GameReviewMenu/btnSettings");
    automation->Advance(0.3f);
    Tap("GameReviewMenu/btnGoHome");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    // Going home clears the shared game data, so the reviewed game does not linger for the next
    // scene.
    EXPECT_EQ(ChessGameDataManager::Instance().chessGameData.gameTitle, "");
}

TEST_F(ArchiveListTest, AReviewFromTheTabbedMenuHasNoSlideInMenu) {
    AddFinishedGame(Archived(1, "Ann-1", Moves({"e2e4"}), "1-0:Checkmate"));
    OpenFromMenu();
    Tap("Game1");
    automation->Advance(0.5f);  // the review button slides in
    Tap("btnAction");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_REVIEW_SCENE);
    // The same review scene as from home, but entered through the tabbed menu, and then the
    // slide-in menu does not exist at all, not even hidden.
    EXPECT_EQ(automation->Find("GameReviewMenu"), nullptr);
}

}  // namespace
}  // namespace chess
