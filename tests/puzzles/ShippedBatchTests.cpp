#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "puzzles/PuzzleBatch.h"

namespace chess {
namespace {

// The batch a player without a service key plays: a full batch, every puzzle of it playable and
// ending on the player's move (a line ending on a reply pays nothing).
TEST(ShippedBatchTest, HoldsAFullBatchOfPlayablePuzzlesThatEndOnThePlayersMove) {
    std::ifstream in(std::filesystem::path(CHESS_DATA_DIR) / "Puzzles" / "Batch1.json");
    std::stringstream body;
    body << in.rdbuf();
    std::string error;
    const auto batch = ReadPuzzleBatch(body.str(), &error);
    ASSERT_TRUE(batch.has_value()) << error;
    EXPECT_EQ(batch->size(), 500u);
    std::set<std::string> starts;
    for (size_t i = 0; i < batch->size(); ++i) {
        const Puzzle& puzzle = (*batch)[i];
        std::string why;
        EXPECT_TRUE(LinePlaysLegally(puzzle, &why)) << "puzzle " << i + 1 << ": " << why;
        EXPECT_EQ(puzzle.moves.size() % 2, 0u) << "puzzle " << i + 1;
        EXPECT_GE(puzzle.rating, 800) << "puzzle " << i + 1;
        EXPECT_LE(puzzle.rating, 2400) << "puzzle " << i + 1;
        EXPECT_TRUE(starts.insert(puzzle.fen + " " + puzzle.moves[0]).second)
            << "puzzle " << i + 1 << " repeats an earlier one";
    }
}

}  // namespace
}  // namespace chess
