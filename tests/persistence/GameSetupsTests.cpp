/*
 * Follows a game's settings through their life: a setup function fills a ChessGameData, a build
 * function joins it with moves and times into a row, and another setup function turns the row back
 * into data for resuming or reviewing. The data manager holds one shared ChessGameData that can be
 * cleared in part or in full. The time used on a paused turn is kept outside the row and is given
 * back when the row still matches the one it was stored with.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/GameSetups.h"
#include "persistence/LocalDateTime.h"
#include "persistence/PausedTurn.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "rules/Move.h"
#include "rules/Position.h"

namespace chess {
namespace {

using testing::PersistenceTest;

// Allows a minute either way, as the text holds whole seconds and the test takes time itself. A
// failed ASSERT leaves this helper but not the calling test.
void ExpectStartedNow(const std::string& startDate) {
    const auto parsed = ParseLocalDateTime(startDate);
    ASSERT_TRUE(parsed.has_value()) << startDate;
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *parsed),
              std::chrono::minutes(1));
}

TEST(GameSetups, NewGamesFillTheirRowOfTheTable) {
    const ChessGameData computer = ComputerGameSetup("3", false, 600, 5, "Anna");
    EXPECT_TRUE(computer.loadGame);
    EXPECT_TRUE(computer.newGame);
    EXPECT_FALSE(computer.saved);
    EXPECT_EQ(computer.AiStrength, "3");
    EXPECT_FALSE(computer.isHumanWhite);
    EXPECT_FALSE(computer.isHumanVsHuman);
    EXPECT_EQ(computer.moves, "");
    EXPECT_EQ(computer.initialTime, 600);
    EXPECT_EQ(computer.timeIncrement, 5);
    // The clock starts full: the time left is the initial time in seconds, as a float.
    EXPECT_EQ(computer.timeLeft, 600.0f);
    EXPECT_EQ(computer.unmakesLimit, 1000);
    EXPECT_EQ(computer.unmakesMade, 0);
    // The setup adds the ending to the player's name: -1 against the computer, -2 against a
    // friend. CreatedGameSetup below takes a finished title instead.
    EXPECT_EQ(computer.gameTitle, "Anna-1");
    EXPECT_EQ(computer.gameResult, "");
    ExpectStartedNow(computer.startDate);

    const ChessGameData friendGame = FriendGameSetup(true, 300, 0, "Anna");
    EXPECT_EQ(friendGame.AiStrength, "Opponent");
    EXPECT_TRUE(friendGame.isHumanVsHuman);
    EXPECT_EQ(friendGame.gameTitle, "Anna-2");

    const ChessGameData puzzle = PuzzleGameSetup();
    EXPECT_EQ(puzzle.AiStrength, "4");
    EXPECT_TRUE(puzzle.isHumanWhite);
    EXPECT_EQ(puzzle.initialTime, 300);
    EXPECT_EQ(puzzle.timeIncrement, 0);
    EXPECT_EQ(puzzle.timeLeft, 300.0f);
    EXPECT_EQ(puzzle.gameTitle, "Puzzles");

    // Takes minutes where the computer and friend setups take seconds: 15 * 60 = 900.
    const ChessGameData created = CreatedGameSetup("2", true, 15, 0, 0, "Anna-3");
    EXPECT_EQ(created.AiStrength, "2");
    EXPECT_EQ(created.initialTime, 900);
    EXPECT_EQ(created.timeLeft, 900.0f);
    EXPECT_EQ(created.unmakesLimit, 0);
    EXPECT_EQ(created.gameTitle, "Anna-3");
}

TEST_F(PersistenceTest, SavedGameGoesThroughTheDatabaseAndResumesAsItWas) {
    ChessGameData playing = ComputerGameSetup("1", true, 300, 2, "Anna");
    playing.unmakesMade = 3;
    const std::vector<std::uint16_t> moves = {4892, 3444, 8454};
    const std::vector<float> times = {4500.0f, 1200.0f, 800.0f};
    // Moves and times both go in oldest first; the row reverses the moves and leaves the times as
    // they are.
    const PlayerDb::SavedGameRecord row = BuildSavedGameRecord(playing, 1, true, moves, times);
    EXPECT_EQ(row.moves, "8454:3444:4892");
    EXPECT_EQ(row.timeUsage, "4500:1200:800");
    EXPECT_EQ(row.timeControll, "300+2");
    EXPECT_EQ(row.isHumanWhite, "True");
    EXPECT_EQ(row.isHumanVsHuman, "False");
    EXPECT_EQ(row.AIStrength, "1");

    PlayerDbWriter writer;
    writer.OpenDB();
    writer.WriteToSavedGames(row);
    writer.CloseDB();
    PlayerDbReader reader;
    reader.OpenDB();
    const ChessGameData resumed = SavedGameSetup(reader.ReadSavedGame(1, "Anna-1"));
    reader.CloseDB();

    // A resumed game is loaded like a new one, but newGame is off and saved is on, the reverse of
    // ComputerGameSetup.
    EXPECT_TRUE(resumed.loadGame);
    EXPECT_FALSE(resumed.newGame);
    EXPECT_TRUE(resumed.saved);
    EXPECT_EQ(resumed.AiStrength, "1");
    EXPECT_TRUE(resumed.isHumanWhite);
    EXPECT_FALSE(resumed.isHumanVsHuman);
    EXPECT_EQ(ReadMoves(resumed.moves), moves);
    EXPECT_EQ(ReadTimeUsage(resumed.timeUsage), (std::vector<std::int32_t>{4500, 1200, 800}));
    EXPECT_EQ(resumed.initialTime, 300);
    EXPECT_EQ(resumed.timeIncrement, 2);
    // The row has no column for the time left, so it comes back as 0. What survives is the time
    // control and the time used per move.
    EXPECT_EQ(resumed.timeLeft, 0.0f);
    EXPECT_EQ(resumed.unmakesLimit, 1000);
    EXPECT_EQ(resumed.unmakesMade, 3);
    EXPECT_EQ(resumed.startDate, playing.startDate);
    EXPECT_EQ(resumed.gameTitle, "Anna-1");
}

TEST(GameSetups, FinishedGameRowCarriesTheResultAndReviewsWithIt) {
    ChessGameData played = FriendGameSetup(false, 600, 0, "Anna");
    played.gameResult = "1/2-1/2";
    played.gameResultCode = "OutOfTime";
    // The board's human colour wins over the carried one (a puzzle board may have turned it).
    PlayerDb::GameRecord row =
        BuildGameRecord(played, 2, true, std::vector<std::uint16_t>{4892}, std::vector<float>{});
    EXPECT_EQ(row.gameResult, "1/2-1/2:OutOfTime");
    EXPECT_EQ(row.isHumanWhite, "True");
    EXPECT_EQ(row.isHumanVsHuman, "True");
    EXPECT_EQ(row.moves, "4892");
    // A move without any recorded time is a valid row; the times simply stay empty.
    EXPECT_EQ(row.timeUsage, "");
    ExpectStartedNow(row.endDate);

    // An id other than 0, so that the last check can tell that the review does not take it over.
    row.gameID = 5;
    const ChessGameData review = ArchivedGameReviewSetup(row);
    EXPECT_FALSE(review.loadGame);
    EXPECT_FALSE(review.newGame);
    EXPECT_TRUE(review.saved);
    // Off although the row says "True": a review does not carry over that the game was between two
    // people.
    EXPECT_FALSE(review.isHumanVsHuman);
    EXPECT_TRUE(review.isHumanWhite);
    EXPECT_EQ(review.endDate, row.endDate);
    EXPECT_EQ(review.gameResult, "1/2-1/2");
    EXPECT_EQ(review.gameResultCode, "OutOfTime");
    EXPECT_EQ(review.initialTime, 600);
    EXPECT_EQ(review.gameID, 0);
}

TEST(ChessGameDataManager, ClearForNewGameKeepsTheSetupClearWipesAll) {
    ChessGameDataManager& manager = ChessGameDataManager::Instance();
    EXPECT_EQ(&manager, &ChessGameDataManager::Instance());
    // The manager is one object for the whole process, so the test sets all the data itself
    // instead of relying on what an earlier test left.
    manager.chessGameData = ComputerGameSetup("2", false, 300, 3, "Anna");
    // Switched off so that the clearing can be seen to switch it on again.
    manager.chessGameData.newGame = false;
    manager.chessGameData.moves = "1:2";
    manager.chessGameData.timeUsage = "5:6";
    manager.chessGameData.gameResult = "0-1";
    manager.chessGameData.gameResultCode = "Checkmate";
    manager.ClearDataForNewGame();
    // A reference, not a copy, so the checks after ClearData see the wiped values too.
    const ChessGameData& data = manager.chessGameData;
    EXPECT_TRUE(data.newGame);
    EXPECT_EQ(data.moves, "");
    EXPECT_EQ(data.timeUsage, "");
    EXPECT_EQ(data.gameResult, "");
    EXPECT_EQ(data.gameResultCode, "");
    EXPECT_EQ(data.AiStrength, "2");
    EXPECT_FALSE(data.isHumanWhite);
    EXPECT_EQ(data.initialTime, 300);
    EXPECT_EQ(data.gameTitle, "Anna-1");

    // Unlike the call above, this also wipes the opponent, the clock and the title, and leaves
    // newGame off.
    manager.ClearData();
    EXPECT_FALSE(data.loadGame);
    EXPECT_FALSE(data.newGame);
    EXPECT_EQ(data.AiStrength, "");
    EXPECT_EQ(data.initialTime, 0);
    EXPECT_EQ(data.unmakesLimit, 0);
    EXPECT_EQ(data.startDate, "");
    EXPECT_EQ(data.gameTitle, "");
}

// In a folder of its own: the first position of the run may write the hashing numbers there.
TEST_F(PersistenceTest, RowsFromALivePositionReplayToTheSamePosition) {
    // Squares count from a1 = 0 along the ranks, so e2 is 8 + 4 = 12 and e4 is 3 * 8 + 4 = 28.
    Position played;
    played.MakeMove(Move::GenMove(12, 28, 1));  // e2e4
    played.MakeMove(Move::GenMove(52, 36, 1));  // e7e5
    played.MakeMove(Move::GenMove(6, 21, 0));   // Ng1f3
    // No clock in the first two moves; the third took three hours.
    played.timeTakenPerMove = {10'800'000.0f};
    played.gameState = Position::GameState::Surrender;
    ChessGameData data = ComputerGameSetup("0", true, 0, 0, "Anna");
    data.gameResult = "0-1";
    // Taking the code from the state's own name keeps the stored text in step with GameStateName.
    data.gameResultCode = std::string(GameStateName(played.gameState));

    const PlayerDb::SavedGameRecord saved = BuildSavedGameRecord(data, played, 1, true);
    // A code is the third GenMove number * 4096 + from * 64 + to. For e2e4 that is 4096 + 12 * 64
    // + 28 = 4892, for e7e5 4096 + 52 * 64 + 36 = 7460, and for Ng1f3 6 * 64 + 21 = 405.
    EXPECT_EQ(saved.moves, "405:7460:4892");
    EXPECT_EQ(saved.timeUsage, "10800000");
    const PlayerDb::GameRecord finished = BuildGameRecord(data, played, 1, true);
    EXPECT_EQ(finished.gameResult, "0-1:Surrender");

    Position replayed;
    const std::vector<std::uint16_t> moves = ReadMoves(finished.moves);
    for (const std::uint16_t move : moves) replayed.MakeMove(move);
    // Comparing the FEN covers more than the pieces: side to move, castling rights and move
    // counters must agree as well.
    EXPECT_EQ(replayed.GetFEN(), played.GetFEN());
    // The single stored time belongs to the newest move, so the two moves made without a clock get
    // 0.
    EXPECT_EQ(PairTimeUsageWithMoves(ReadTimeUsage(finished.timeUsage), moves.size()),
              (std::vector<std::int32_t>{0, 0, 10'800'000}));

    // Set first so that the next call can be seen to switch it off. That call also writes the
    // played moves and times into the data in their stored text form and keeps the title.
    data.loadGame = true;
    PrepareReviewOfPlayedGame(data, played);
    EXPECT_FALSE(data.loadGame);
    EXPECT_EQ(data.moves, "405:7460:4892");
    EXPECT_EQ(data.timeUsage, "10800000");
    EXPECT_EQ(data.gameTitle, "Anna-1");
}

// These names are stored after the colon of a game's result, so a renamed state would no longer
// match the rows already written.
TEST(GameResultCodeNames, AreTheStateNames) {
    EXPECT_EQ(GameStateName(Position::GameState::Checkmate), "Checkmate");
    EXPECT_EQ(GameStateName(Position::GameState::InsufficientMaterial), "InsufficientMaterial");
    EXPECT_EQ(GameStateName(Position::GameState::FiftyMoveRule), "FiftyMoveRule");
    EXPECT_EQ(GameStateName(Position::GameState::OutOfTime), "OutOfTime");
}

// The time used on a paused turn holds for the row it was written with only: a row saved again
// (by this app or one that knows nothing of it), another game in the slot, a cleared slot or a
// row of another profile resume with the turn afresh.
TEST_F(PersistenceTest, APausedTurnsTimeResumesOnlyWithItsOwnRow) {
    PlayerDb::SavedGameRecord row;
    row.playerID = 1;
    row.gameTitle = "Anna-2";
    row.startDate = "2026-05-01 10:00:00";
    row.moves = WriteMoves(std::vector<std::uint16_t>{Move::GenMove(12, 28, 0)});
    row.timeUsage = WriteTimeUsage(std::vector<float>{4000.0f});
    EXPECT_EQ(SavedGameSetup(row).runningTurnUsed, 0.0f) << "an older row has no entry";
    StorePausedTurn(row, 40250.0f);
    EXPECT_EQ(SavedGameSetup(row).runningTurnUsed, 40250.0f);

    // Changes one field in a copy of the row and asks for the paused time, leaving the original
    // row intact for the next check. The calls below show that moves, times, start date, player
    // and title each have to match.
    const auto changed = [&](auto change) {
        PlayerDb::SavedGameRecord other = row;
        change(other);
        return PausedTurnTime(other);
    };
    EXPECT_EQ(changed([](auto& r) { r.moves = ""; }), 0.0f);
    EXPECT_EQ(changed([](auto& r) { r.timeUsage = WriteTimeUsage(std::vector<float>{5000.0f}); }),
              0.0f);
    EXPECT_EQ(changed([](auto& r) { r.startDate = "2026-05-02 10:00:00"; }), 0.0f);
    EXPECT_EQ(changed([](auto& r) { r.playerID = 2; }), 0.0f);
    EXPECT_EQ(changed([](auto& r) { r.gameTitle = "Anna-1"; }), 0.0f);

    StorePausedTurn(row, 0.0f);
    EXPECT_EQ(PausedTurnTime(row), 0.0f) << "a save without a running turn drops the entry";
    // Stored again so that ClearPausedTurn has an entry to remove. It finds the entry by player
    // and title, without needing the row.
    StorePausedTurn(row, 1000.0f);
    ClearPausedTurn(1, "Anna-2");
    EXPECT_EQ(PausedTurnTime(row), 0.0f);
}

}  // namespace
}  // namespace chess
