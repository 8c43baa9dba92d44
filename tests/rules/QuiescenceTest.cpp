/*
 * Checks the reduced move list that GenerateLegalMoves returns when its third argument is false,
 * and the generator's queries about checks and ray directions. A slow model filters the full list
 * by trying quiet moves on the board, and both lists must agree move for move and in order. The
 * generator keeps state from its latest call, which the check queries rely on, so the order of
 * calls matters.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "rules/Move.h"

namespace chess {
namespace {

// What the quiescence list must be, derived from the full list by making each move: captures,
// promotions, castling when asked, quiet moves only when they give check; in check everything.
MoveList Expected(Position& position, const MoveList& full, bool inCheck, bool includeChecks,
                  bool includeCastling) {
    // In check the reduced list is the full one, whatever the other options say, since any legal
    // move may be the one that answers the check.
    if (inCheck) return full;
    MoveList expected;
    for (const std::uint16_t move : full) {
        const int flag = Move::GetFlag(move);
        // Bit 4 of the flag marks captures and bit 8 promotions. A promotion that captures has
        // both.
        bool keep = (flag & 4) != 0 || (flag & 8) != 0;
        // Castling follows its own option alone. With that option off it is left out even if the
        // rook would give check.
        if (flag == Move::kingCastle || flag == Move::queenCastle) keep = includeCastling;
        if (flag == Move::quietMove || flag == Move::doublePawnPush) {
            if (includeChecks) {
                // After MakeMove the opponent is to move, so PlayerInCheck tells whether this move
                // gave check. The move must be taken back before the next candidate is tried.
                position.MakeMove(move);
                keep = position.PlayerInCheck();
                position.UnmakeMove(move);
            }
        }
        if (keep) expected.push_back(move);
    }
    return expected;
}

// Copying to a vector lets ASSERT_EQ compare element by element, order included, and print both
// lists on failure.
std::vector<std::uint16_t> Vector(const MoveList& list) { return {list.begin(), list.end()}; }

TEST(Quiescence, IsTheFilteredFullListInTheSameOrder) {
    std::mt19937 random(11);
    MoveGenerator generator;
    int checkedPositions = 0, quietChecksSeen = 0;
    for (const char* fen : {Position::START_FEN,
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        for (int game = 0; game < 25; ++game) {
            Position position = test::FromFen(fen);
            for (int ply = 0; ply < 120; ++ply) {
                const PlayerColor color = position.ColorToMove();
                const MoveList full = generator.GenerateLegalMoves(position, color);
                // Saved at once, because the calls in the loops below run on the same generator.
                const bool inCheck = generator.inCheck;
                if (full.empty()) break;
                for (const bool checks : {false, true}) {
                    for (const bool castling : {false, true}) {
                        const MoveList quiet =
                            generator.GenerateLegalMoves(position, color, false, checks, castling);
                        const MoveList expected =
                            Expected(position, full, inCheck, checks, castling);
                        ASSERT_EQ(Vector(quiet), Vector(expected))
                            << position.GetFEN() << " checks " << checks << " castling "
                            << castling;
                        // The moves added by asking for checks are the quiet checking ones, so the
                        // difference in size counts them. In check both lists are full and the
                        // difference is zero.
                        if (checks)
                            quietChecksSeen +=
                                quiet.size() -
                                Expected(position, full, inCheck, false, castling).size();
                    }
                }
                // The bool adds 0 or 1, so this counts the positions where the side to move is in
                // check, not the positions tested.
                checkedPositions += inCheck;
                // The move comes from the full list, so that play also passes through quiet moves.
                position.MakeMove(full[static_cast<int>(random() % full.size())]);
            }
        }
    }
    EXPECT_GT(checkedPositions, 50);  // the in-check branch was exercised
    EXPECT_GT(quietChecksSeen, 200);  // and so were quiet checking moves
}

TEST(Quiescence, EdgeCases) {
    MoveGenerator generator;
    EXPECT_TRUE(generator
                    .GenerateLegalMoves(test::FromFen(Position::START_FEN), PlayerColor::White,
                                        false, false, false)
                    .empty());

    // A pawn on the seventh rank promotes in all four ways without checks asked for.
    const MoveList promotions = generator.GenerateLegalMoves(
        test::FromFen("7k/P7/8/8/8/8/8/K7 w - - 0 1"), PlayerColor::White, false, false, false);
    ASSERT_EQ(promotions.size(), 4);
    EXPECT_EQ(Move::GetFlag(promotions[0]), Move::knightPromotion);

    // A knight uncovering a rook's check on the file, only with checks.
    const Position discovered = test::FromFen("4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1");
    EXPECT_EQ(
        generator.GenerateLegalMoves(discovered, PlayerColor::White, false, false, false).size(),
        0);
    // None of the knight's eight targets lies on the e-file, so each of its moves opens the line
    // from e1 to e8.
    EXPECT_EQ(
        generator.GenerateLegalMoves(discovered, PlayerColor::White, false, true, false).size(), 8);
    // The query takes no position: it answers for the one given to the latest GenerateLegalMoves
    // call, so this line must follow the calls above.
    EXPECT_TRUE(generator.DoesRevealCheck(Squares::e4, Squares::c5));

    // A bishop from c1 to g5 checks d8 only through an empty e7.
    const Position open = test::FromFen("3k4/8/8/8/8/8/8/2B1K3 w - - 0 1");
    // Without a full generation, InitSearch and then CalculateBitBoards have to prepare the
    // generator's state before a check query, and again for each new position.
    generator.InitSearch(open, PlayerColor::White);
    generator.CalculateBitBoards();
    EXPECT_TRUE(generator.DoesBishopCheckAfterMove(Squares::c1, Squares::g5));
    const Position blocked = test::FromFen("3k4/4p3/8/8/8/8/8/2B1K3 w - - 0 1");
    generator.InitSearch(blocked, PlayerColor::White);
    generator.CalculateBitBoards();
    EXPECT_FALSE(generator.DoesBishopCheckAfterMove(Squares::c1, Squares::g5));

    // A rook pinned on the file, moving along it, uncovers a bishop's check.
    const Position pinnedRook = test::FromFen("4r3/7k/8/8/4R3/8/2B5/4K3 w - - 0 1");
    const auto fromE4 = [&](bool checks) {
        int count = 0;
        for (const std::uint16_t move :
             generator.GenerateLegalMoves(pinnedRook, PlayerColor::White, false, checks, false)) {
            count += Move::GetFrom(move) == Squares::e4;
        }
        return count;
    };
    EXPECT_EQ(fromE4(false), 1);  // only taking the pinner
    // The rook can go to e2, e3, e5, e6 and e7 or take on e8. Each of the six leaves e4 and opens
    // the bishop's diagonal from c2 to h7.
    EXPECT_EQ(fromE4(true), 6);
}

// Indices 0 to 3 are up, down, left and right; 4 to 7 are up-left, down-right, up-right and
// down-left. Squares on no common line give 10, outside the range of directions, so a caller must
// test for it before using the result as an index.
TEST(Quiescence, RayDirections) {
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::e8), 0);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::e1), 1);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::a4), 2);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::h4), 3);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::b7), 4);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::h1), 5);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::h7), 6);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::b1), 7);
    EXPECT_EQ(MoveGenerator::GetRayDirectionIndex(Squares::e4, Squares::f6), 10);
}

}  // namespace
}  // namespace chess
