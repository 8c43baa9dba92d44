#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "puzzles/PuzzleBatch.h"

namespace chess {
namespace {

std::optional<std::vector<Puzzle>> ReadShipped(const char* name, std::string* error) {
    std::ifstream in(std::filesystem::path(CHESS_DATA_DIR) / "Puzzles" / name);
    std::stringstream body;
    body << in.rdbuf();
    return ReadPuzzleBatch(body.str(), error);
}

// Every puzzle playable and ending on the player's move (a line ending on a reply pays nothing),
// none starting where an earlier one (or one of `starts`) does.
void ExpectPlayable(const std::vector<Puzzle>& puzzles, std::set<std::string>& starts) {
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const Puzzle& puzzle = puzzles[i];
        std::string why;
        EXPECT_TRUE(LinePlaysLegally(puzzle, &why)) << "puzzle " << i + 1 << ": " << why;
        EXPECT_EQ(puzzle.moves.size() % 2, 0u) << "puzzle " << i + 1;
        EXPECT_GE(puzzle.rating, 400) << "puzzle " << i + 1;
        EXPECT_LE(puzzle.rating, 2900) << "puzzle " << i + 1;
        EXPECT_TRUE(starts.insert(puzzle.fen + " " + puzzle.moves[0]).second)
            << "puzzle " << i + 1 << " repeats an earlier one";
    }
}

// The batch a player without a service key plays: a full batch.
TEST(ShippedBatchTest, HoldsAFullBatchOfPlayablePuzzlesThatEndOnThePlayersMove) {
    std::string error;
    const auto batch = ReadShipped("Batch1.json", &error);
    ASSERT_TRUE(batch.has_value()) << error;
    EXPECT_EQ(batch->size(), 500u);
    std::set<std::string> starts;
    ExpectPlayable(*batch, starts);
}

// The pool beside it: mined the same way, and none of its puzzles is one of the batch's.
TEST(ShippedBatchTest, ThePoolHoldsOtherPlayablePuzzles) {
    std::string error;
    const auto batch = ReadShipped("Batch1.json", &error);
    ASSERT_TRUE(batch.has_value()) << error;
    const auto pool = ReadShipped("Pool.json", &error);
    ASSERT_TRUE(pool.has_value()) << error;
    std::set<std::string> starts;
    ExpectPlayable(*batch, starts);
    ExpectPlayable(*pool, starts);
}

}  // namespace
}  // namespace chess
