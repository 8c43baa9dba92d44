#include <gtest/gtest.h>

#include <algorithm>

#include "Motifs.h"

namespace miner {
namespace {

bool Has(const std::vector<std::string>& motifs, const std::string& motif) {
    return std::find(motifs.begin(), motifs.end(), motif) != motifs.end();
}

// One small line for each motif, and motifs the same line must not show.
TEST(MotifsTest, FindsEachMotifFromTheLine) {
    struct Case {
        const char* fen;
        std::vector<std::string> moves;
        bool mate;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"3q2k1/5p1p/6p1/8/4N3/8/1B3PPP/6K1 b - - 0 20",  // Nf6+ Kg7 Nxd7
         {"d8d7", "e4f6", "g8g7", "f6d7"},
         false,
         {"fork"},
         {"pin", "skewer", "quietMove", "sacrifice", "hangingPiece"}},
        {"4k3/p7/8/4n3/8/8/1p3PPP/R5K1 b - - 0 30",  // Re1 pins the knight, f4 and fxe5 win it
         {"a7a6", "a1e1", "b2b1q", "f2f4", "b1b2", "f4e5"},
         false,
         {"pin", "quietMove"},
         {"skewer", "fork"}},
        {"8/1r6/p7/3k4/8/8/4BP1P/6K1 b - - 0 30",  // Bf3+ Kd6 Bxb7
         {"a6a5", "e2f3", "d5d6", "f3b7"},
         false,
         {"skewer"},
         {"pin"}},
        {"2k5/p5r1/8/8/3N4/8/8/B6K b - - 0 30",  // Nb5 uncovers the bishop, Bxg7
         {"a7a6", "d4b5", "c8b7", "a1g7"},
         false,
         {"discoveredAttack"},
         {"fork"}},
        {"6k1/p7/8/3n4/8/8/5PPP/3R2K1 b - - 0 30",  // Rxd5 takes a knight nobody guards
         {"a7a6", "d1d5"},
         false,
         {"hangingPiece"},
         {"sacrifice"}},
        {"2r3k1/5ppp/q7/8/8/8/4QPPP/4R1K1 b - - 0 25",  // Qe8+ Rxe8 Rxe8#
         {"a6a5", "e2e8", "c8e8", "e1e8"},
         true,
         {"backRankMate", "mateIn2", "sacrifice"},
         {"quietMove", "promotion"}},
        {"8/1P4k1/8/8/8/8/6p1/6K1 b - - 0 50",  // b8=Q
         {"g7f6", "b7b8q"},
         false,
         {"promotion"},
         {"quietMove"}},
        {"r6k/8/8/8/8/2N5/6PP/6K1 b - - 0 30",  // Ra3 attacks the knight, Ne4 steps away
         {"a8a3", "c3e4"},
         false,
         {"defensiveMove", "quietMove"},
         {"hangingPiece"}},
    };
    for (const Case& c : cases) {
        const auto motifs = FindMotifs(c.fen, c.moves, c.mate);
        for (const std::string& m : c.present) EXPECT_TRUE(Has(motifs, m)) << c.fen << ": " << m;
        for (const std::string& m : c.absent) EXPECT_FALSE(Has(motifs, m)) << c.fen << ": " << m;
    }
}

TEST(MotifsTest, ALineThatDoesNotPlayHasNoMotifs) {
    EXPECT_TRUE(FindMotifs("6k1/8/8/8/8/8/5PPP/6K1 b - - 0 30", {"g8h8", "a1a8"}, false).empty());
}

}  // namespace
}  // namespace miner
