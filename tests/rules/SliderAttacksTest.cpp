/*
 * Compares the rook and bishop attack lookups with sets found by walking the board square by
 * square, then checks the squares between two squares and the rays on known examples. Initialize
 * runs before the masks are read.
 */
#include <gtest/gtest.h>

#include "rules/Constants.h"
#include "rules/SliderAttacks.h"

namespace chess {
namespace {

// The four directions from firstDirection on are walked: 0 gives the rook's lines, 4 the bishop's.
std::uint64_t WalkedAttacks(int square, std::uint64_t occupied, int firstDirection) {
    std::uint64_t attacks = 0;
    for (int d = firstDirection; d < firstDirection + 4; ++d) {
        int t = square;
        for (int i = 0; i < Constants::squaresToEdge[d][square]; ++i) {
            t += Constants::directionOffsets[d];
            attacks |= 1ULL << t;
            // The blocker's square is added before the walk stops, so it counts as attacked
            // whatever its colour.
            if (occupied & (1ULL << t)) break;
        }
    }
    return attacks;
}

// Every occupancy of the squares that matter (and noise outside them) gives the walked set.
TEST(SliderAttacks, MatchRayWalksForEveryRelevantOccupancy) {
    SliderAttacks::Initialize();
    for (int square = 0; square < 64; ++square) {
        for (const bool rook : {false, true}) {
            const int first = rook ? 0 : 4;
            const std::uint64_t mask = rook ? SliderAttacks::rookEntries[square].mask
                                            : SliderAttacks::bishopEntries[square].mask;
            std::uint64_t subset = 0;
            do {
                const std::uint64_t occupied = subset | (~mask & 0x8100000000000081ULL);
                const std::uint64_t expected = WalkedAttacks(square, occupied, first);
                ASSERT_EQ(rook ? SliderAttacks::Rook(square, occupied)
                               : SliderAttacks::Bishop(square, occupied),
                          expected)
                    << square << " " << occupied;
                // Steps through the subsets of the mask in rising order: for mask 101 the values
                // are 000, 001, 100, 101 and then 000 again, which ends the loop. The do-while
                // form lets the empty subset be tested first.
                subset = (subset - mask) & mask;
            } while (subset != 0);
        }
    }
}

TEST(SliderAttacks, BetweenAndRays) {
    EXPECT_EQ(SliderAttacks::Between(Squares::a1, Squares::a4),
              (1ULL << Squares::a2) | (1ULL << Squares::a3));
    EXPECT_EQ(SliderAttacks::Between(Squares::c1, Squares::f4),
              (1ULL << Squares::d2) | (1ULL << Squares::e3));
    // The two squares share no line, so nothing lies between them.
    EXPECT_EQ(SliderAttacks::Between(Squares::a1, Squares::b3), 0u);
    EXPECT_EQ(SliderAttacks::Between(Squares::a1, Squares::b2), 0u);
    EXPECT_EQ(SliderAttacks::Ray(3, Squares::e4),
              (1ULL << Squares::f4) | (1ULL << Squares::g4) | (1ULL << Squares::h4));
    EXPECT_EQ(SliderAttacks::Ray(7, Squares::a1), 0u);
}

}  // namespace
}  // namespace chess
