/*
 * Plays the puzzle screen through the running app: a test puts puzzles into the settings store or
 * a rated pool on disk, loads the scene, lets the scripted opponent move, then moves and taps as a
 * player would. Results are read back from the labels, the board, the gems and the stored index
 * and counter. The index says which of two stored batches is in play and the counter which puzzle
 * of it. Both, like the chosen kind of puzzle, have to be set before the scene loads, because the
 * scene picks its puzzle at its start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "persistence/GameSetups.h"
#include "persistence/NotationManager.h"
#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/GamePuzzles.h"
#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzleRace.h"
#include "puzzles/PuzzleRating.h"
#include "puzzles/PuzzleText.h"
#include "puzzles/ShippedPuzzles.h"
#include "table/SceneNames.h"
#include "table/TableTestSupport.h"

namespace chess {
namespace {

using testing::ArtifactPath;

// The moves alternate, beginning with the opponent's: f2f3 and g2g4 are scripted, e7e5 and d8h4
// are the player's to find. The side to move in the FEN is therefore the opponent's, and here the
// player has Black. The last value is the rating, which the tests also use to tell from the title
// which puzzle is showing.
const Puzzle FOOLS_MATE = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                           {"f2f3", "e7e5", "g2g4", "d8h4"},
                           1000};
// Black moves first; White mates on the back rank with either rook, only the a-rook is the
// solution.
const Puzzle BACK_RANK = {"6k1/5ppp/8/8/8/8/1b6/R3R1K1 b - - 0 1", {"b2c3", "a1a8"}, 1200};
// Black's king steps away first, then the player's pawn promotes on a8. The line names a queen.
const Puzzle PROMOTION = {"8/P7/8/8/8/8/k7/4K3 b - - 0 1", {"a2b3", "a7a8q"}, 900};

// Writes puzzles in the JSON form in which batches are stored. A puzzle without an id gets "p" and
// its position, so the first is "p0"; ids that are set are kept, since the rated tests look for
// them afterwards.
std::string Batch(const std::vector<Puzzle>& puzzles) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < puzzles.size(); ++i) {
        std::string id = "p";
        id += std::to_string(i);
        list.push_back({{"puzzleid", puzzles[i].id.empty() ? id : puzzles[i].id},
                        {"fen", puzzles[i].fen},
                        {"rating", puzzles[i].rating},
                        {"moves", puzzles[i].moves},
                        {"themes", puzzles[i].themes}});
    }
    return nlohmann::json{{"puzzles", list}}.dump();
}

class GamePuzzlesTest : public testing::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The base set-up has to come first, as the registration works on app.
        RegisterGamePuzzles(*app);
    }

    void Open(const std::vector<Puzzle>& batch, int counter = 0) { Open(Batch(batch), counter); }

    // Puts batch1 in the first slot and opens the screen at the given counter. The batch index and
    // the second slot are left as they are, so a test that needs them otherwise sets them before
    // this call. A failed ASSERT here leaves only this helper; the calling test runs on.
    void Open(const std::string& batch1, int counter = 0) {
        GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, batch1);
        SaveManager::COUNTER_PUZZLE(counter);
        ChessGameDataManager::Instance().chessGameData = PuzzleGameSetup();
        ASSERT_TRUE(app->LoadScene(SceneNames::GAME_PUZZLES));
        app->Step();
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    }

    // The opponent's scripted move comes 0.5 to 1.25 s after it was asked for.
    void WaitForReply() { bot->Advance(1.4f); }

    std::string Turn() { return Read("puzzleTurn"); }
    std::string Quest() { return Read("puzzleQuest"); }
    int Gems() { return GemsManager::Instance().Gems; }

    // Counts the games stored for the player "Guest", read from the database anew on each call, so
    // that a test can show that a puzzle added none.
    int ArchivedGames() {
        PlayerDbReader reader;
        reader.OpenDB();
        const auto rows = reader.ReadGameRecords(reader.ReadPlayerID("Guest"));
        reader.CloseDB();
        return static_cast<int>(rows.size());
    }

    // A rated pool of three in a read-only folder of the test's own: the promotion (900), the
    // fool's mate (1000) and the back-rank mate (1200).
    void ShipPool() {
        // The pool goes into a folder of its own, and the app is pointed there only after the file
        // is written. A scene has to be loaded after this call to find it.
        const std::filesystem::path readOnly = GetAppFolders().privateData / "readonly";
        std::filesystem::create_directories(readOnly / "Puzzles");
        Puzzle backRank = BACK_RANK;
        backRank.id = "back-rank";
        backRank.themes = {"mate", "backRankMate"};
        Puzzle foolsMate = FOOLS_MATE;
        foolsMate.id = "fools-mate";
        Puzzle promotion = PROMOTION;
        promotion.id = "promotion";
        promotion.themes = {"promotion"};
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the folders are switched.
        std::ofstream(readOnly / "Puzzles" / "Pool.json")
            << Batch({promotion, foolsMate, backRank});
        AppFolders folders = GetAppFolders();
        folders.readOnlyData = readOnly;
        SetAppFolders(folders);
    }

    // The seconds left that the race's title shows ("Score 1 • 2:41").
    int RaceSecondsLeft() {
        const std::string title = Read("gameTitle");
        const size_t colon = title.rfind(':');
        // Gives -1 for a title without a clock. Otherwise the minutes lie between the last space
        // before the colon and the colon, and the seconds after it: "2:41" gives 2 * 60 + 41 =
        // 161.
        if (colon == std::string::npos || colon < 2) return -1;
        const size_t start = title.rfind(' ', colon);
        return std::stoi(title.substr(start + 1, colon - start - 1)) * 60 +
               std::stoi(title.substr(colon + 1));
    }

    // Whether a square is drawn below another.
    bool Below(const std::string& square, const std::string& other) {
        // Canvas y grows downwards, so the larger y is the lower square. A square that is not
        // found gives false, not an error.
        platform::Node* a = bot->Find(QuadName(square));
        platform::Node* b = bot->Find(QuadName(other));
        return a != nullptr && b != nullptr && a->CanvasPosition().y > b->CanvasPosition().y;
    }
};

TEST_F(GamePuzzlesTest, AWhiteToMovePuzzleShowsBlackBelowAndIsSolvedByTwoRightMoves) {
    // A batch of n is played to index n - 2: three puzzles, two of them shown.
    Open({FOOLS_MATE, PROMOTION, FOOLS_MATE});
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(1000));
    // White makes the scripted first move, so the player has Black and the board is turned to put
    // rank 8 at the bottom.
    EXPECT_TRUE(Below("e8", "e1"));
    EXPECT_TRUE(bot->IsVisible("puzzleTurn"));
    EXPECT_FALSE(bot->IsVisible("upperTimeDisplayImage"));
    bot->Screenshot(ArtifactPath("puzzle-start.png"));

    WaitForReply();
    EXPECT_EQ(PieceOn("f3"), "Pawn W");
    EXPECT_EQ(Turn(), "<sprite=3> Your turn");
    EXPECT_EQ(Quest(), "Find the best move for black");
    // "Next" stays locked while the puzzle is unsolved.
    EXPECT_FALSE(bot->IsInteractable("btnNextPuzzle"));

    const int gems = Gems();
    PlayMove("e7e5");
    EXPECT_EQ(Turn(), "<sprite=3> White to move");
    // The right first move is answered by the line's third move, g2g4; only then is the last move,
    // d8h4, asked for.
    WaitForReply();
    EXPECT_EQ(PieceOn("g4"), "Pawn W");
    EXPECT_EQ(Turn(), "<sprite=3> Your turn");
    PlayMove("d8h4");
    EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
    EXPECT_EQ(Quest(), "You have received <color=yellow>10    <sprite=4>");
    EXPECT_EQ(Gems(), gems + 10);
    // With three puzzles the last index played is 1, so the counter can step from 0 to 1 without a
    // change of batch.
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 1);
    EXPECT_TRUE(bot->IsInteractable("btnNextPuzzle"));
    EXPECT_FALSE(bot->IsInteractable("btnHint"));
    bot->Screenshot(ArtifactPath("puzzle-solved.png"));

    // The mate ends no game: no result, no reward of a game, no archive row.
    bot->Advance(3.0f);
    EXPECT_FALSE(app->popups().IsShown(PopupIds::RESULT));
    EXPECT_EQ(Gems(), gems + 10);
    EXPECT_EQ(ArchivedGames(), 0);

    // The next puzzle is the one at the new position.
    Tap("btnNextPuzzle");
    bot->Advance(1.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(900));
    // PROMOTION starts with Black's move, so the player now has White and rank 1 lies at the
    // bottom.
    EXPECT_TRUE(Below("e1", "e8"));
    WaitForReply();
    EXPECT_EQ(Turn(), "<sprite=2> Your turn");
    EXPECT_EQ(Quest(), "Find the best move for white");
}

TEST_F(GamePuzzlesTest, ALineEndingWithAReplyPaysNothingButMovesOn) {
    // Three moves: after the scripted f2f3, the player's e7e5 and the reply g2g4, nothing is left
    // for the player to find. The puzzle is over without being solved, so the counter moves on and
    // "Next" opens, but no gems are paid.
    const Puzzle endsWithReply = {FOOLS_MATE.fen, {"f2f3", "e7e5", "g2g4"}, 1000};
    Open({endsWithReply, PROMOTION, FOOLS_MATE});
    WaitForReply();
    const int gems = Gems();
    PlayMove("e7e5");
    WaitForReply();
    EXPECT_EQ(PieceOn("g4"), "Pawn W");
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 1);
    EXPECT_EQ(Turn(), PlayedOutMessage().turn);
    EXPECT_EQ(Quest(), PlayedOutMessage().quest);
    EXPECT_FALSE(bot->IsInteractable("btnHint"));
    bot->Screenshot(ArtifactPath("puzzle-ends-with-reply.png"));
    ASSERT_TRUE(bot->IsInteractable("btnNextPuzzle"));
    Tap("btnNextPuzzle");
    bot->Advance(1.0f);
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(900));
}

TEST_F(GamePuzzlesTest, AWrongMoveIsShownThenTakenBackHalfASecondLaterForFree) {
    Open({FOOLS_MATE});
    WaitForReply();
    const int gems = Gems();
    // Taken after the scripted move, so the position to return to includes the pawn on f3.
    const std::string before = CentralFen();
    PlayMove("a7a6");
    EXPECT_EQ(Turn(), "<sprite=0> That's not the move!");
    EXPECT_EQ(Quest(), "Try something else.");
    EXPECT_EQ(PieceOn("a6"), "Pawn B");
    bot->Screenshot(ArtifactPath("puzzle-wrong-move.png"));
    bot->Advance(0.3f);
    EXPECT_EQ(CentralFen(), before);
    EXPECT_EQ(BoardDifference(before), "");
    EXPECT_EQ(Turn(), "<sprite=3> Your turn");
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
    // The right move still solves it.
    PlayMove("e7e5");
    WaitForReply();
    PlayMove("d8h4");
    EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
}

TEST_F(GamePuzzlesTest, EveryMateSolvesThePuzzle) {
    // The back-rank line mates with Ra8#, where Re8# mates too; the other line wins the queen
    // with Qxe5+ where Qxf7# mates at once. A mate that is not the line's stays on the board
    // and pays as the line's own.
    const Puzzle queenOrMate = {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3",
                                {"g8f6", "h5e5", "d8e7", "e5e7"},
                                1300};
    // The third case leaves the line at the player's first move: h5f7 stands in for h5e5, with
    // d8e7 and e5e7 still to come. The puzzle has to end there, two moves before its line does.
    const struct {
        Puzzle puzzle;
        const char* mate;
    } cases[] = {{BACK_RANK, "a1a8"}, {BACK_RANK, "e1e8"}, {queenOrMate, "h5f7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mate);
        Open({c.puzzle, PROMOTION, FOOLS_MATE});
        WaitForReply();
        const int gems = Gems();
        PlayMove(c.mate);
        EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
        EXPECT_EQ(Gems(), gems + 10);
        EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 1);
        EXPECT_TRUE(bot->IsInteractable("btnNextPuzzle"));
        // Longer than the slowest scripted reply of 1.25 s, so a move of the line played after the
        // mate would show up here.
        bot->Advance(3.0f);
        // The last two characters are the target square and the first two the origin: for "h5f7" a
        // piece must stand on f7 and h5 must be empty, so the move was not taken back.
        EXPECT_NE(PieceOn(std::string(c.mate).substr(2)), "");
        EXPECT_EQ(PieceOn(std::string(c.mate).substr(0, 2)), "");
        EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
        EXPECT_FALSE(app->popups().IsShown(PopupIds::RESULT));
        EXPECT_EQ(Gems(), gems + 10);
        EXPECT_EQ(ArchivedGames(), 0);
    }
}

TEST_F(GamePuzzlesTest, AWrongMoveThatStalematesIsTakenBackAndTheBoardTakesMovesAgain) {
    // With the king on a8, b3b6 covers a7, b7 and b8 without giving check, and Black's only pawn,
    // on h5, is blocked by the one on h4: stalemate. b3b7 is mate, as the king on c7 guards the
    // queen. The wrong move would end an ordinary game, so the board has to be freed again for the
    // right one.
    const Puzzle mateNotStalemate = {"8/k1K5/8/7p/7P/1Q6/8/8 b - - 0 1", {"a7a8", "b3b7"}, 800};
    Open({mateNotStalemate});
    WaitForReply();
    const std::string before = CentralFen();
    PlayMove("b3b6");
    EXPECT_EQ(Turn(), "<sprite=0> That's not the move!");
    bot->Advance(0.5f);
    EXPECT_EQ(CentralFen(), before);
    EXPECT_EQ(BoardDifference(before), "");
    EXPECT_FALSE(app->popups().IsShown(PopupIds::RESULT));
    PlayMove("b3b7");
    EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
}

TEST_F(GamePuzzlesTest, ALineStartingWithBlacksMoveLogsEachMoveInItsColoursColumn) {
    Open({BACK_RANK});
    WaitForReply();
    // Black made the first move, so White's half of row 1 has no move and shows dots; the player's
    // move then belongs in White's column of row 2, not in row 1.
    for (const char* first : {"StripEntry1 White Text", "LogRow1 White"})
        EXPECT_EQ(Read(first), "...") << first;
    const std::string reply = Read("StripEntry1 Black Text");
    EXPECT_NE(reply.find("b2c3"), std::string::npos) << reply;
    EXPECT_EQ(Read("LogRow1 Black"), reply);

    PlayMove("a1a7");  // wrong, and taken back
    bot->Advance(1.0f);
    // A null result means that the entry is gone from the tree: a move taken back leaves no empty
    // row behind.
    EXPECT_EQ(bot->Find("StripEntry2 White Text"), nullptr);
    EXPECT_EQ(bot->Find("LogRow2 White"), nullptr);
    PlayMove("a1a8");
    EXPECT_NE(Read("StripEntry2 White Text").find("a1a8"), std::string::npos);
    EXPECT_EQ(Read("StripEntry2 Number"), "2.");
    EXPECT_NE(Read("LogRow2 White").find("a1a8"), std::string::npos);
    EXPECT_EQ(Read("LogRow2 Turn"), "2.");
    bot->Screenshot(ArtifactPath("puzzle-black-first.png"));
}

// The puzzle screen's log writes moves as the game screen's does, in the notation chosen in the
// settings: a mate with its #, a promotion with its piece.
TEST_F(GamePuzzlesTest, TheLogMarksAMateAndNamesAPromotionsPiece) {
    // The same two moves in both notations: the long one names the origin square, as in Re1e8#,
    // and the short one leaves it out, as in Re8#.
    const struct {
        bool shortNotation;
        const char *mate, *promotion;
    } cases[] = {{false, "Re1e8#", "a7a8N"}, {true, "Re8#", "a8=N"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mate);
        NotationManager::Instance().SetShortNotationOnOff(c.shortNotation);
        Open({BACK_RANK, PROMOTION});
        WaitForReply();
        PlayMove("e1e8");
        EXPECT_EQ(Read("LogRow2 White"), c.mate);
        EXPECT_EQ(Read("StripEntry2 White Text"), c.mate);

        Open({PROMOTION});
        WaitForReply();
        // A promotion is entered tap by tap, because the move is not finished until a piece is
        // picked in the popup.
        TapSquare("a7");
        TapSquare("a8");
        bot->Advance(0.3f);
        Tap("btnKnight");
        bot->Advance(0.8f);
        // Row 2 again, because in this puzzle too Black's scripted move fills row 1.
        EXPECT_EQ(Read("LogRow2 White"), c.promotion);
        EXPECT_EQ(Read("StripEntry2 White Text"), c.promotion);
    }
}

TEST_F(GamePuzzlesTest, AnyPromotionPieceOnTheRightSquaresSolves) {
    Open({PROMOTION});
    WaitForReply();
    TapSquare("a7");
    TapSquare("a8");
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown(PopupIds::PROMOTION));
    // The line says a7a8q, yet a knight is accepted: the squares decide, not the piece.
    Tap("btnKnight");
    bot->Advance(0.8f);
    EXPECT_EQ(PieceOn("a8"), "Knight W");
    EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);  // a batch of one starts over
}

TEST_F(GamePuzzlesTest, TheHintShowsTheSolutionsMoveOnlyOnThePlayersTurn) {
    Open({FOOLS_MATE});
    const int gems = Gems();
    // Before the opponent's first move: not the player's turn, nothing is paid.
    Tap("btnHint");
    EXPECT_EQ(Gems(), gems);
    app->popups().HideAll();
    WaitForReply();
    Tap("btnHint");
    EXPECT_EQ(Gems(), gems - 20);
    // The button locks with the payment, so one position cannot be charged for twice; the arrow
    // follows only after a delay.
    EXPECT_FALSE(bot->IsInteractable("btnHint"));
    EXPECT_FALSE(bot->IsVisible("Arrow"));
    bot->Advance(0.9f);
    EXPECT_TRUE(bot->IsVisible("Arrow"));
    bot->Screenshot(ArtifactPath("puzzle-hint.png"));
    PlayMove("e7e5");
    // The arrow belongs to the position it was bought for and goes as soon as the move is made.
    EXPECT_FALSE(bot->IsVisible("Arrow"));
}

TEST_F(GamePuzzlesTest, SolvingTheLastPuzzleOfABatchSwitchesToTheOtherOne) {
    // A short batch: its last index played is n - 2.
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, Batch({PROMOTION, PROMOTION}));
    GetSettingsStore().SetString(StoredKeys::LOAD_NEW_PUZZLES, "true");
    // Four puzzles and counter 2, which is n - 2: this is the last one played from batch 1.
    Open({FOOLS_MATE, FOOLS_MATE, FOOLS_MATE, FOOLS_MATE}, 2);
    WaitForReply();
    PlayMove("e7e5");
    WaitForReply();
    PlayMove("d8h4");
    EXPECT_EQ(SaveManager::INDEX_PUZZLE(), 1);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
    // The mark says that the idle batch has already been renewed. It is cleared with the switch,
    // so that the batch just played out can be renewed in its turn.
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::LOAD_NEW_PUZZLES));
    Tap("btnNextPuzzle");
    bot->Advance(1.0f);
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(900));
}

TEST_F(GamePuzzlesTest, ShareSendsAPictureAndBackAsksBeforeLeaving) {
    Open({FOOLS_MATE});
    Tap("btnShare");
    bot->AdvanceInRealTime(0.7f);
    ASSERT_EQ(app->device.SharedFiles().size(), 1u);
    EXPECT_EQ(app->device.SharedFiles()[0].filename(), "shared img.png");

    Tap("btnBack");
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown(PopupIds::PUZZLES_EXIT));
    Tap("btnStay");
    bot->Advance(0.3f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    bot->PressKey(platform::Key::Back);  // the phone's back key asks the same
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown(PopupIds::PUZZLES_EXIT));
    Tap("btnStay");
    bot->Advance(0.3f);
    Tap("btnBack");
    bot->Advance(0.3f);
    Tap("btnExit");
    bot->AdvanceInRealTime(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    // Leaving an unsolved puzzle does not move the counter, so the same one is next.
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
}

// A stored batch that no longer reads counts as absent: the other one comes into play, or with
// none the shipped batch, each with a log line.
TEST_F(GamePuzzlesTest, AStoredBatchThatNoLongerReadsGivesWayToTheOtherOrTheShippedOne) {
    // The shipped file is read here too, so that the rating expected in the last case comes from
    // the file and not from a fixed number.
    std::ifstream in(ShippedPuzzlesFile(), std::ios::binary);
    std::stringstream shippedText;
    shippedText << in.rdbuf();
    const auto shipped = ReadPuzzleBatch(shippedText.str());
    ASSERT_TRUE(shipped.has_value()) << ShippedPuzzlesFile();
    const std::string good = Batch({PROMOTION, PROMOTION});
    // Sixty characters end in the middle of the first puzzle, which is no longer valid JSON.
    const std::string cut = Batch({FOOLS_MATE, FOOLS_MATE}).substr(0, 60);
    // A batch that cannot be used hands over in either direction: index 0 goes to 1 and index 1 to
    // 0. When neither reads, the shipped puzzles become batch 1, and the counter of 7, which
    // belonged to the old batch, goes back to 0.
    const struct {
        const char* name;
        std::string batch1, batch2;
        int index, counter;
        int wantRating, wantIndex;
        const char* logged;
    } cases[] = {
        {"batch 1 cut, batch 2 good", cut, good, 0, 0, 900, 1, "game_puzzle_arr1 cannot be used"},
        {"batch 2 cut while in play", good, cut, 1, 0, 900, 0, "game_puzzle_arr2 cannot be used"},
        {"nothing reads", cut, cut, 0, 7, shipped->front().rating, 0,
         "Stored the shipped puzzles as batch 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, c.batch2);
        // The index and the second batch have to be in place before Open, which loads the scene at
        // once.
        SaveManager::INDEX_PUZZLE(c.index);
        Open(c.batch1, c.counter);
        EXPECT_EQ(Read("gameTitle"), PuzzleTitle(c.wantRating));
        EXPECT_EQ(SaveManager::INDEX_PUZZLE(), c.wantIndex);
        EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        WaitForReply();
        EXPECT_NE(Turn().find("Your turn"), std::string::npos) << Turn();
    }
}

// Skipping a whole batch of lines that do not play reaches the other batch.
TEST_F(GamePuzzlesTest, ABatchOfLinesThatDoNotPlayIsSkippedToTheOtherOne) {
    // A pawn cannot go from e7 to e4, so the line breaks at the player's move. All 500 entries are
    // the same, so the search can end only in batch 2.
    const Puzzle illegal = {FOOLS_MATE.fen, {"f2f3", "e7e4"}, 2};
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, Batch({PROMOTION, PROMOTION}));
    Open(std::vector<Puzzle>(500, illegal));
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(900));
    EXPECT_EQ(SaveManager::INDEX_PUZZLE(), 1);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
}

// Custom puzzles come from the rated pool, nearest to the player's rating, and change it: a win
// when solved cleanly, a loss after a wrong move; no gems, the daily batch stays where it is.
TEST_F(GamePuzzlesTest, CustomPuzzlesAreRatedAndShowTheirMotifsAtTheEnd) {
    ShipPool();
    ChosenPuzzles(*app).kind = PuzzleChoice::Kind::Custom;
    // A daily batch is stored as well: if the screen fell back to it, the title would show 1000
    // and not 1200, and the counter could move.
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, Batch({FOOLS_MATE, FOOLS_MATE}));
    const int gems = Gems();

    // 1500 to start: the nearest is the 1200 back-rank mate.
    ChessGameDataManager::Instance().chessGameData = PuzzleGameSetup();
    ASSERT_TRUE(app->LoadScene(SceneNames::GAME_PUZZLES));
    app->Step();
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(1200));
    WaitForReply();
    PlayMove("e1e8");
    // The puzzle counts as an opponent rated 1200 that a new player has beaten. The expected text
    // is worked out with the same functions, so the test holds the screen to the right input and
    // not to fixed figures.
    const Glicko2Rating won = Glicko2Update({}, {{1200.0, 100.0, 1.0}});
    EXPECT_EQ(Turn(), "<sprite=1>Puzzle complete!");
    EXPECT_EQ(Quest(), "Your rating " + RatingChangeText({}, won));
    // The motifs join the title only once the puzzle is over; before that it shows the rating
    // alone.
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(1200, {"Back-rank mate", "Mate"}));
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
    bot->Screenshot(ArtifactPath("puzzle-custom-solved.png"));

    // The next one: not the one just played; a wrong move first makes it a loss.
    Tap("btnNextPuzzle");
    bot->Advance(1.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(1000));
    WaitForReply();
    // The wrong move decides the result: the line is then played correctly to its end, and the
    // update still gets a score of 0.0. It starts from the rating won before, not from 1500.
    PlayMove("a7a6");
    bot->Advance(0.5f);
    PlayMove("e7e5");
    WaitForReply();
    PlayMove("d8h4");
    const Glicko2Rating lost = Glicko2Update(won, {{1000.0, 100.0, 0.0}});
    EXPECT_EQ(Quest(), "Your rating " + RatingChangeText(won, lost));
    EXPECT_NEAR(PuzzleRating::Read().rating, lost.rating, 1e-9);
    // Both ids are remembered, whether won or lost. That is what kept the 1200 puzzle from coming
    // up again, although it is the nearest to the player.
    EXPECT_EQ(PuzzleRating::Recent(), (std::set<std::string>{"back-rank", "fools-mate"}));
}

// A race: puzzles from 800 upwards, the next one as soon as one is solved, 10 seconds for a
// wrong move, the score and the best one when the clock runs out; "Next" races again.
TEST_F(GamePuzzlesTest, ARaceGrowsHarderCostsTimeForAWrongMoveAndKeepsTheBestScore) {
    ShipPool();
    // The kind is kept with the app and read when the scene loads, so it has to be chosen first.
    ChosenPuzzles(*app).kind = PuzzleChoice::Kind::Race;
    ChessGameDataManager::Instance().chessGameData = PuzzleGameSetup();
    ASSERT_TRUE(app->LoadScene(SceneNames::GAME_PUZZLES));
    app->Step();
    EXPECT_EQ(RaceSecondsLeft(), 180);
    // Nearest to 800 first: the promotion.
    WaitForReply();
    TapSquare("a7");
    TapSquare("a8");
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown(PopupIds::PROMOTION));
    Tap("btnQueen");
    // No tap on "Next" here: in a race the following puzzle comes by itself within this time.
    bot->Advance(2.0f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_PUZZLES);
    EXPECT_NE(Read("gameTitle").find("Score 1"), std::string::npos) << Read("gameTitle");
    // Then the fool's mate, nearest to 900; a wrong move costs 10 seconds.
    WaitForReply();
    EXPECT_EQ(PieceOn("f3"), "Pawn W");
    const int before = RaceSecondsLeft();
    PlayMove("a7a6");
    EXPECT_EQ(Turn(), WrongMoveMessage().turn);
    // The clock also runs while the move is played, so one second of tolerance is needed around
    // the 10 taken off.
    EXPECT_NEAR(RaceSecondsLeft(), before - 10, 1);
    bot->Screenshot(ArtifactPath("puzzle-race.png"));

    // Less than 180 s are left by now, so this runs the clock out for certain, and the title has
    // to stop at 0:00.
    bot->Advance(180.0f);
    EXPECT_EQ(Turn(), "Time is up!");
    EXPECT_EQ(Quest(), RaceOverMessage(1, 1, true).quest);
    EXPECT_EQ(RaceSecondsLeft(), 0);
    EXPECT_EQ(BestRaceScore(), 1);
    EXPECT_FALSE(bot->IsInteractable("btnHint"));
    bot->Screenshot(ArtifactPath("puzzle-race-over.png"));

    Tap("btnNextPuzzle");
    bot->Advance(1.0f);
    // A new race starts with the full three minutes and no points; nothing carries over from the
    // last one.
    EXPECT_EQ(RaceSecondsLeft(), 180);
    EXPECT_NE(Read("gameTitle").find("Score 0"), std::string::npos) << Read("gameTitle");
    // Leaving asks first.
    Tap("btnBack");
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown(PopupIds::PUZZLES_EXIT));
    EXPECT_EQ(Read("puzzles_exit_popup Body"), "Your race ends here.");
}

TEST_F(GamePuzzlesTest, BrokenPuzzlesAreSkippedWithALogLine) {
    // The board part has four ranks instead of eight, so it fails before any move is tried; the
    // next puzzle has a good board but an illegal second move.
    const Puzzle badFen = {"rnbqkbnr/pppppppp/8/8 w KQkq - 0 1", {"e2e4", "e7e5"}, 1};
    const Puzzle illegal = {FOOLS_MATE.fen, {"f2f3", "e7e4"}, 2};
    Open({badFen, illegal, FOOLS_MATE, FOOLS_MATE});
    EXPECT_EQ(Read("gameTitle"), PuzzleTitle(1000));
    // Two skips take the counter from 0 to 2. Of four puzzles, index 2 is the last one played, so
    // the good one is still reached in this batch.
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 2);
    EXPECT_NE(Log().find("Puzzle 0 of game_puzzle_arr1 skipped: the FEN does not read"),
              std::string::npos);
    EXPECT_NE(Log().find("Puzzle 1 of game_puzzle_arr1 skipped: the move e7e4 is not legal"),
              std::string::npos);
}

}  // namespace
}  // namespace chess
