/*
 * Replays the shipped games into a set of reachable positions, then draws 200 starts and checks
 * each against that set and the ply limits. A second case feeds in a missing file and one without
 * a usable line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "OpeningStarts.h"

namespace miner {
namespace {

// Self-play starts inside real games, never from random moves: every start is one of the
// shipped games played up to its 8th to 16th ply.
TEST(OpeningStartsTest, StartsInsideTheShippedOpeningGames) {
    OpeningStarts openings;
    std::string error;
    ASSERT_TRUE(openings.Load(std::string(CHESS_DATA_DIR) + "/Opening/OpeningGames.csv", error))
        << error;
    EXPECT_GT(openings.size(), 500u);
    std::set<std::string> prefixes;
    for (const auto& line : openings.lines) {
        chess::Position p;
        for (size_t i = 0; i < line.size(); ++i) {
            p.MakeMove(line[i]);
            // No upper limit applies here, so positions past MAX_PLIES enter the set too; only the
            // ply check below guards that end.
            if (int(i) + 1 >= OpeningStarts::MIN_PLIES) prefixes.insert(p.GetFEN());
        }
    }
    // The fixed seed repeats the same picks on every run.
    std::mt19937_64 rng(7);
    std::set<int> plies;
    for (int i = 0; i < 200; ++i) {
        int ply = 0;
        const chess::Position start = openings.Pick(rng, ply);
        EXPECT_TRUE(prefixes.count(start.GetFEN())) << start.GetFEN();
        EXPECT_GE(ply, OpeningStarts::MIN_PLIES);
        EXPECT_LE(ply, OpeningStarts::MAX_PLIES);
        plies.insert(ply);
    }
    EXPECT_GT(plies.size(), 5u);
}

TEST(OpeningStartsTest, RefusesAFileWithoutOpenings) {
    OpeningStarts openings;
    std::string error;
    EXPECT_FALSE(openings.Load("/nonexistent/OpeningGames.csv", error));
    EXPECT_FALSE(error.empty());
    const auto file = std::filesystem::temp_directory_path() / "miner-openings-test.csv";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << "e4 e5 Nf3\nnot chess at all\n";
    error.clear();
    EXPECT_FALSE(openings.Load(file.string(), error));
    EXPECT_NE(error.find("no opening"), std::string::npos) << error;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace miner
