/*
 * Checks that the engine's evaluations of a game are stored under the game's id, read back
 * unchanged, and held back when they do not fit the game. Game() builds the short game the storage
 * tests share, and its move text is given to Write and again to Read, which uses it to tell
 * whether the row belongs to that game. A missing row or another game's row simply gives no
 * evaluations, while a row that is broken also sets the damaged flag. The last test looks up an
 * archived game's id from its texts.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "persistence/GameAnalysisStore.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlConnection.h"
#include "persistence/SqlHelper.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

using testing::PersistenceTest;

// 1. e4 e5 2. Qh5 Nc6 with the engine's choices and White's scores.
struct Fixture {
    std::vector<std::uint16_t> moves;
    // One for each position, the starting one included, so there is always one more than there are
    // moves: five for the four moves here.
    std::vector<PositionEvaluation> evaluations;
    std::string movesText;
};

// Finds the encoded move by writing out each legal move and comparing the texts. The position must
// be the one before the move, and 0 means that no legal move has this text.
std::uint16_t Find(const Position& position, std::string_view text) {
    MoveGenerator generator;
    for (const std::uint16_t m : generator.GenerateLegalMoves(position, position.ColorToMove()))
        if (Move::ToCoordinateText(m) == text) return m;
    return 0;
}

Fixture Game() {
    Fixture f;
    Position position;
    const char* played[] = {"e2e4", "e7e5", "d1h5", "b8c6"};
    const char* best[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4"};
    for (int i = 0; i <= 4; ++i) {
        // The scores come out as 25, 20, 5, 0 and -15, so positive, zero and negative values all
        // pass through the stored text.
        f.evaluations.push_back({(i % 2 ? 30 : 25) - 10 * i, Find(position, best[i])});
        // The final position is evaluated, but no move is played from it.
        if (i == 4) break;
        f.moves.push_back(Find(position, played[i]));
        position.MakeMove(f.moves.back());
    }
    f.movesText = WriteMoves(f.moves);
    return f;
}

TEST_F(PersistenceTest, AnalysisIsStoredByGameAndReadBack) {
    SqlConnection& db = SqlHelper::Instance().Manager();
    const Fixture f = Game();
    // A database from before the table: reading finds nothing and creates the table.
    EXPECT_FALSE(GameAnalysisStore::Read(db, 7, f.movesText).evaluations);
    GameAnalysisStore::Write(db, 7, f.movesText, f.evaluations);
    EXPECT_EQ(GameAnalysisStore::Read(db, 7, f.movesText).evaluations, f.evaluations);
    const auto none = GameAnalysisStore::Read(db, 8, f.movesText);
    EXPECT_FALSE(none.evaluations);
    // No row for game 8 is an ordinary case and must not be reported as damage.
    EXPECT_FALSE(none.damaged);
    // Written again, the row is replaced.
    std::vector<PositionEvaluation> second = f.evaluations;
    // A score close to MATE_SCORE must come back exactly, since the distance from it would
    // otherwise change.
    second[2].score = PositionEvaluation::MATE_SCORE - 3;
    GameAnalysisStore::Write(db, 7, f.movesText, second);
    EXPECT_EQ(GameAnalysisStore::Read(db, 7, f.movesText).evaluations, second);
}

TEST_F(PersistenceTest, StoredAnalysisThatDoesNotFitIsIgnored) {
    SqlConnection& db = SqlHelper::Instance().Manager();
    const Fixture f = Game();
    GameAnalysisStore::Write(db, 3, f.movesText, f.evaluations);

    // An id handed to another game.
    const auto other =
        GameAnalysisStore::Read(db, 3, WriteMoves(std::vector(f.moves.begin(), f.moves.end() - 1)));
    // The move text given here is one move shorter than the stored one, so the row counts as
    // another game's. It is ignored but not called damaged.
    EXPECT_FALSE(other.evaluations);
    EXPECT_FALSE(other.damaged);
    // Damaged text, or a text that no longer matches its checksum.
    for (const char* damage : {"UPDATE GameAnalysis SET evaluations = '25,796;x';",
                               "UPDATE GameAnalysis SET evaluations = '1,2';",
                               "UPDATE GameAnalysis SET checksum = '0';"}) {
        // Each round starts from a freshly written row, so only its own change can cause the
        // refusal. The updates need no condition because this test stores a single game.
        GameAnalysisStore::Write(db, 3, f.movesText, f.evaluations);
        db.Execute(damage);
        const auto read = GameAnalysisStore::Read(db, 3, f.movesText);
        EXPECT_FALSE(read.evaluations) << damage;
        EXPECT_TRUE(read.damaged) << damage;
    }
    // Well-formed but wrong: one evaluation short, or an engine move that is not legal there.
    GameAnalysisStore::Write(db, 3, f.movesText,
                             std::vector(f.evaluations.begin(), f.evaluations.end() - 1));
    // Write has stored this list as it was given, so the gap shows only against the game: four
    // evaluations for five positions.
    EXPECT_TRUE(GameAnalysisStore::Read(db, 3, f.movesText).damaged);
    std::vector<PositionEvaluation> illegal = f.evaluations;
    illegal[1].bestMove = f.moves[0];  // a White move where Black is to move
    GameAnalysisStore::Write(db, 3, f.movesText, illegal);
    EXPECT_TRUE(GameAnalysisStore::Read(db, 3, f.movesText).damaged);
}

TEST_F(PersistenceTest, TheArchivedGameIsFoundByItsTexts) {
    SqlConnection& db = SqlHelper::Instance().Manager();
    PlayerDb::GameRecord record;
    record.playerID = 1;
    record.moves = Game().movesText;
    record.startDate = "2026-12-30 10:00:00";
    record.gameTitle = "Ann-1";
    PlayerDbWriter writer;
    writer.OpenDB();
    writer.WriteToGamesRecords(record);
    writer.WriteToGamesRecords(record);  // the same game archived twice: the newer one counts
    record.gameTitle = "Ann-2";
    writer.WriteToGamesRecords(record);
    writer.CloseDB();
    // The ids follow the order of writing. Records 1 and 2 are the same game, so the newer id 2 is
    // returned, and the third differs in its title and is found as 3.
    EXPECT_EQ(GameAnalysisStore::FindGameID(db, record.moves, record.startDate, "Ann-1"), 2);
    EXPECT_EQ(GameAnalysisStore::FindGameID(db, record.moves, record.startDate, "Ann-2"), 3);
    // Moves and title match here, but another start date is enough to find nothing.
    EXPECT_FALSE(GameAnalysisStore::FindGameID(db, record.moves, "2026-12-31 10:00:00", "Ann-1"));
}

}  // namespace
}  // namespace chess
