/*
 * Checks the bit helpers, the lookup tables and the packed move formats against literal values and
 * simple formulas, without setting up a board. Squares count from a1 = 0 to h8 = 63, eight to a
 * rank, so each bitboard literal reads as a set of squares. The table checks favour corners and
 * edges, where a step could leave the board or wrap to another file. The encoding checks pack
 * known fields, compare the raw number and read the fields back.
 */
#include <gtest/gtest.h>

#include "rules/Constants.h"
#include "rules/Move.h"
#include "rules/MoveList.h"
#include "rules/PrecomputedMoveData.h"

namespace chess {
namespace {

using PMD = PrecomputedMoveData;

TEST(BitOps, BitScanForwardFindsLowestSquareAndGives63ForEmpty) {
    EXPECT_EQ(BitOps::BitScanForward(0x8000000000000001ULL), 0);
    EXPECT_EQ(BitOps::BitScanForward(0x100ULL), 8);
    EXPECT_EQ(BitOps::BitScanForward(0x8000000000000000ULL), 63);
    // With m = 0 the expression m ^ (m - 1) is all ones, the same value bit 63 alone gives, so
    // that lookup cannot tell the two apart. Code that cares has to test for empty first.
    EXPECT_EQ(BitOps::BitScanForward(0), 63);
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t m = 1ULL << i;
        EXPECT_EQ(BitOps::index64[((m ^ (m - 1)) * 0x03F79D71B4CB0A89ULL) >> 58], i);
        // A higher neighbour must not change the answer. At i = 63 the shift drops that bit and m
        // stands alone.
        EXPECT_EQ(BitOps::BitScanForward(m | (m << 1 & ~0ULL)), i);
    }
}

TEST(BitOps, CountsAndSingles) {
    EXPECT_TRUE(BitOps::IsEmpty(0));
    EXPECT_FALSE(BitOps::IsSinglePopulated(0));
    EXPECT_TRUE(BitOps::IsSinglePopulated(0x40));
    EXPECT_FALSE(BitOps::IsSinglePopulated(0x41));
    EXPECT_EQ(BitOps::PopulationCount(0xFFFF00000000FFFFULL), 32);
}

TEST(Constants, SquaresToEdgeMatchesTheMinFormulas) {
    for (int s = 0; s < 64; ++s) {
        const int r = s >> 3, f = s & 7;
        // The directions step by +8, -8, -1, +1, +7, -7, +9 and -9, in this order. A diagonal ends
        // at the nearer of its two edges.
        const int expected[8] = {7 - r,
                                 r,
                                 f,
                                 7 - f,
                                 std::min(7 - r, f),
                                 std::min(r, 7 - f),
                                 std::min(7 - r, 7 - f),
                                 std::min(r, f)};
        for (int d = 0; d < 8; ++d)
            EXPECT_EQ(Constants::squaresToEdge[d][s], expected[d]) << d << " " << s;
    }
    EXPECT_EQ(Constants::squaresToEdge[4][Squares::h1], 7);
    EXPECT_EQ(Constants::squaresToEdge[6][Squares::h1], 0);
}

TEST(Constants, TableLayouts) {
    EXPECT_EQ(Constants::fileMasks[0], 0x8080808080808080ULL);  // h-file first
    EXPECT_EQ(Constants::enPassantFileToIndex[0][4], Squares::e6);
    EXPECT_EQ(Constants::enPassantFileToIndex[1][4], Squares::e3);
    EXPECT_EQ(Constants::indexToRankFileTable[63], (std::array<std::uint8_t, 2>{7, 7}));
    // Square 8 is a2, so {0, 1} means file first, then rank; square 63 alone could not show the
    // order.
    EXPECT_EQ(Constants::indexToRankFileTable[8], (std::array<std::uint8_t, 2>{0, 1}));
    EXPECT_EQ(Constants::primitiveBitboards[Squares::e4], 1ULL << 28);
}

TEST(PrecomputedMoveData, KnownSets) {
    EXPECT_EQ(PMD::knightAttacks[Squares::a1], 0x20400ULL);
    EXPECT_EQ(PMD::knightAttacks[Squares::e4], 0x284400442800ULL);
    EXPECT_EQ(PMD::kingAttacks[Squares::a1], 0x302ULL);
    EXPECT_EQ(PMD::kingAttacks[Squares::e1], 0x3828ULL);
    EXPECT_EQ(PMD::pawnAttacksWhite[Squares::e4], 0x2800000000ULL);
    // From a2 a step of +7 would wrap to h2, so b3 (bit 17) is the one capture.
    EXPECT_EQ(PMD::pawnAttacksWhite[Squares::a2], 0x20000ULL);
    EXPECT_EQ(PMD::pawnAttacksWhite[Squares::h7], 1ULL << Squares::g8);
    EXPECT_EQ(PMD::pawnAttacksBlack[Squares::a7], 1ULL << Squares::b6);
    EXPECT_EQ(PMD::bishopAttacks[Squares::a1], 0x8040201008040200ULL);
    EXPECT_EQ(PMD::rookAttacks[Squares::a1], 0x01010101010101FEULL);
    EXPECT_EQ(PMD::queenAttacks[Squares::d4],
              PMD::bishopAttacks[Squares::d4] | PMD::rookAttacks[Squares::d4]);
    EXPECT_EQ(PMD::pawnPushesWhite[Squares::e2], (1ULL << Squares::e3) | (1ULL << Squares::e4));
    EXPECT_EQ(PMD::pawnPushesWhite[Squares::e3], 1ULL << Squares::e4);
    EXPECT_EQ(PMD::pawnPushesBlack[Squares::d7], (1ULL << Squares::d6) | (1ULL << Squares::d5));
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(PMD::pawnPushesWhite[56 + file], 0u);
        EXPECT_EQ(PMD::pawnPushesBlack[file], 0u);
    }
}

TEST(MoveEncoding, PacksAndUnpacks) {
    const std::uint16_t move = Move::GenMove(12, 28, 1);
    // 1 * 4096 + 12 * 64 + 28 = 4892: the flag sits on top, then from, then to in the low six
    // bits.
    EXPECT_EQ(move, 4892);
    EXPECT_EQ(Move::GetFrom(move), 12);
    EXPECT_EQ(Move::GetTo(move), 28);
    EXPECT_EQ(Move::GetFlag(move), 1);
    EXPECT_EQ(Move::GenMove(Squares::e1, Squares::g1, Move::kingCastle), Move::WHITE_KING_CASTLE);
    EXPECT_EQ(Move::GenMove(Squares::e1, Squares::c1, Move::queenCastle), Move::WHITE_QUEEN_CASTLE);
    EXPECT_EQ(Move::GenMove(Squares::e8, Squares::g8, Move::kingCastle), Move::BLACK_KING_CASTLE);
    EXPECT_EQ(Move::GenMove(Squares::e8, Squares::c8, Move::queenCastle), Move::BLACK_QUEEN_CASTLE);
    EXPECT_EQ(Move::Format(move), "From: 12, To: 28, Flag: 1");
    EXPECT_EQ(Move::ToCoordinateText(Move::GenMove(Squares::e7, Squares::e8, Move::queenPromotion)),
              "e7e8q");
}

TEST(HistoricMoveEncoding, PacksAndUnpacks) {
    const std::uint32_t record = HistoricMove::GenHistoricMove(8, 15, 10, 0);
    // 8 + (15 << 4) + (10 << 8) = 0x0AF8. These fields fill twelve bits, so a clock of up to 255
    // needs the wider 32-bit record.
    EXPECT_EQ(record, 0x0AF8u);
    EXPECT_EQ(HistoricMove::GetEnPassantTargetFile(record), 8);
    EXPECT_EQ(HistoricMove::GetCastlingRights(record), 15);
    EXPECT_EQ(HistoricMove::GetCapturedPiece(record), 10);
    EXPECT_EQ(HistoricMove::GetHalfmoveClock(record), 0);
    EXPECT_EQ(HistoricMove::GetHalfmoveClock(HistoricMove::GenHistoricMove(3, 6, 4, 100)), 100);
    EXPECT_EQ(HistoricMove::GetHalfmoveClock(HistoricMove::GenHistoricMove(3, 6, 4, 255)), 255);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

TEST(MoveListTest, CopiesTheMovesHeldAndNeverOverruns) {
    MoveList list;
    for (int i = 0; i < 300; ++i) list.push_back(static_cast<std::uint16_t>(i + 1));
    EXPECT_EQ(list.size(), MoveList::CAPACITY);
    EXPECT_EQ(list[255], 256);
    MoveList small;
    small.push_back(7);
    list = small;
    EXPECT_EQ(list.size(), 1);
    EXPECT_TRUE(list.Contains(7));
    // Index 7 held 8 before the assignment, so this fails if Contains reads past the new size into
    // old entries.
    EXPECT_FALSE(list.Contains(8));
}

}  // namespace
}  // namespace chess
