/*
 * Checks which legal moves the generator returns, in what order, and which attack and pin maps it
 * leaves behind. Small helpers turn a FEN into a list of coordinate texts, so a test can look for
 * one move or compare a whole list. Tests that read the maps keep their own generator and must
 * call GenerateLegalMoves first, since that call fills them. Leaf counts to a fixed depth then
 * test generation together with making moves, and random games check the ordering on positions
 * nobody picked by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TestSupport.h"
#include "rules/Move.h"

namespace chess {
namespace {

std::vector<std::string> Texts(const MoveList& moves) {
    std::vector<std::string> texts;
    for (const std::uint16_t move : moves) texts.push_back(Move::ToCoordinateText(move));
    return texts;
}

// Uses a fresh generator per call, so nothing carries over from an earlier position.
MoveList Generate(const Position& position) {
    MoveGenerator generator;
    return generator.GenerateLegalMoves(position, position.ColorToMove());
}

std::vector<std::string> LegalTexts(const std::string& fen) {
    return Texts(Generate(test::FromFen(fen)));
}

bool Has(const std::vector<std::string>& texts, const std::string& move) {
    return std::find(texts.begin(), texts.end(), move) != texts.end();
}

// Pawns come before knights and origins ascend; within one pawn the lower target square comes
// first, which puts White's single push ahead of the double.
TEST(MoveGenerator, InitialPositionOrder) {
    const std::vector<std::string> expected = {
        "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
        "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(LegalTexts(Position::START_FEN), expected);
    const auto black = LegalTexts("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    ASSERT_GE(black.size(), 2u);
    EXPECT_EQ(black[0], "a7a5");  // the double push has the lower target
    EXPECT_EQ(black[1], "a7a6");
    EXPECT_EQ(Move::GetFlag(Generate(test::FromFen(Position::START_FEN))[1]), Move::doublePawnPush);
}

TEST(MoveGenerator, SlidersWalkTheirRaysInOrder) {
    // Queen on d4, kings tucked away: +8, -8, -1, +1, +7, -7, +9, -9, each outward.
    const auto moves = LegalTexts("k7/8/8/8/3Q4/8/8/7K w - - 0 1");
    // An open board gives a queen on d4 14 straight and 13 diagonal moves. These 27 lead the list
    // because king moves come last.
    const std::vector<std::string> queen(moves.begin(), moves.begin() + 27);
    const std::vector<std::string> expected = {
        "d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4c4", "d4b4",
        "d4a4", "d4e4", "d4f4", "d4g4", "d4h4", "d4c5", "d4b6", "d4a7", "d4e3",
        "d4f2", "d4g1", "d4e5", "d4f6", "d4g7", "d4h8", "d4c3", "d4b2", "d4a1"};
    EXPECT_EQ(queen, expected);
}

// In the flag, 8 marks a promotion, 4 a capture, and the low two bits count up from the knight. A
// capturing knight promotion is therefore 8 + 4 = 12.
TEST(MoveGenerator, PromotionsComeAsFourMovesKnightFirst) {
    const MoveList moves = Generate(test::FromFen("1r5k/P7/8/8/8/8/8/7K w - - 0 1"));
    ASSERT_GE(moves.size(), 8);
    const int flags[8] = {8, 9, 10, 11, 12, 13, 14, 15};  // pushes to a8, then captures on b8
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Move::GetFlag(moves[i]), flags[i]) << i;
}

TEST(MoveGenerator, DoubleCheckGivesOnlyKingMoves) {
    const MoveList moves = Generate(test::FromFen("4k3/8/8/8/1b6/8/8/r3K2R w K - 0 1"));
    for (const std::uint16_t move : moves)
        EXPECT_EQ(Move::GetFrom(move), Squares::e1) << Move::Format(move);
    // d1 and d2 lie on the two checking lines. f1 is out as well: the rook on a1 reaches it once
    // the king has left e1. Castling is not allowed in check.
    EXPECT_EQ(Texts(moves), (std::vector<std::string>{"e1e2", "e1f2"}));
}

TEST(MoveGenerator, PinnedPiecesMoveOnlyAlongThePin) {
    // Rook pinned on the e-file may go up to and including the pinner; knight and bishop on
    // pin lines they cannot follow stay.
    const auto moves = LegalTexts("4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1");
    for (const char* m : {"e4e5", "e4e6", "e4e7", "e4e8", "e4e3", "e4e2"})
        EXPECT_TRUE(Has(moves, m)) << m;
    for (const char* m : {"e4d4", "e4f4", "e4a4"}) EXPECT_FALSE(Has(moves, m)) << m;
    const auto pinnedKnight = LegalTexts("4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
    // A knight's jump always leaves the line it stands on, so a pinned knight has no moves at all.
    for (const auto& m : pinnedKnight) EXPECT_NE(m.substr(0, 2), "e2") << m;
    // A bishop pinned on a diagonal may slide along it and take the pinner.
    const auto bishop = LegalTexts("7k/8/8/8/7q/8/5B2/4K3 w - - 0 1");
    EXPECT_TRUE(Has(bishop, "f2g3"));
    EXPECT_TRUE(Has(bishop, "f2h4"));
    EXPECT_FALSE(Has(bishop, "f2e3"));
}

// An ordinary pin test misses the first case. Neither pawn is pinned alone, as the other still
// shields the king, but en passant lifts both off the fifth rank at once.
TEST(MoveGenerator, EnPassantLegality) {
    // Both pawns leave the king's rank that a rook watches.
    EXPECT_FALSE(Has(LegalTexts("8/8/8/K2pP2r/8/8/8/7k w - d6 0 1"), "e5d6"));
    // The same pawns without the rook, showing that only the open rank forbids the capture.
    EXPECT_TRUE(Has(LegalTexts("8/8/8/K2pP3/8/8/8/7k w - d6 0 1"), "e5d6"));
    // Pinned on a diagonal that the capture leaves.
    EXPECT_FALSE(Has(LegalTexts("7k/6b1/8/3pP3/3K4/8/8/8 w - d6 0 1"), "e5d6"));
    // Along the pinning diagonal it is allowed.
    EXPECT_TRUE(Has(LegalTexts("1b5k/8/8/3pP3/5K2/8/8/8 w - d6 0 1"), "e5d6"));
    // In check by the pawn that just advanced: taking it en passant is an evasion.
    EXPECT_TRUE(Has(LegalTexts("8/8/8/5k2/3pP3/8/8/5K2 b - e3 0 1"), "d4e3"));
    // In check by something else: en passant is not generated.
    EXPECT_FALSE(Has(LegalTexts("4k3/8/8/4Pp2/8/8/8/4K2r w - f6 0 1"), "e5f6"));
}

TEST(MoveGenerator, CastlingConditions) {
    // The rooks on a8 and h8 attack a1 and h1 here. An attacked rook does not prevent castling;
    // only the king's own squares matter.
    const char* base = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const auto both = LegalTexts(base);
    EXPECT_TRUE(Has(both, "e1c1"));
    EXPECT_TRUE(Has(both, "e1g1"));
    const MoveList moves = Generate(test::FromFen(base));
    // The counter checks order as well as presence: the queen-side move must be met at 0 and the
    // king-side move at 1.
    int castles = 0;
    for (const std::uint16_t move : moves) {
        if (move == Move::WHITE_QUEEN_CASTLE) {
            EXPECT_EQ(castles++, 0);
        }
        if (move == Move::WHITE_KING_CASTLE) {
            EXPECT_EQ(castles++, 1);
        }
    }
    EXPECT_EQ(castles, 2);
    EXPECT_FALSE(Has(LegalTexts("r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1"), "e1c1"));  // b1 occupied
    EXPECT_TRUE(
        Has(LegalTexts("1r2k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1"), "e1c1"));  // b1 attacked is fine
    EXPECT_FALSE(Has(LegalTexts("2r1k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1"), "e1c1"));   // c1 attacked
    EXPECT_FALSE(Has(LegalTexts("r3k1r1/8/8/8/8/8/8/R3K2R w KQq - 0 1"), "e1g1"));   // g1 attacked
    EXPECT_FALSE(Has(LegalTexts("r3kr2/8/8/8/8/8/8/R3K2R w KQq - 0 1"), "e1g1"));    // f1 attacked
    EXPECT_FALSE(Has(LegalTexts("r3k2r/8/8/8/4r3/8/8/R3K2R w KQk - 0 1"), "e1g1"));  // out of check
}

TEST(MoveGenerator, KingCannotStepAlongTheCheckingRay) {
    const auto moves = LegalTexts("3r3k/8/8/8/3K4/8/8/8 w - - 0 1");
    EXPECT_FALSE(Has(moves, "d4d3"));
    EXPECT_TRUE(Has(moves, "d4e3"));
    MoveGenerator generator;
    generator.GenerateLegalMoves(test::FromFen("3r3k/8/8/8/3K4/8/8/8 w - - 0 1"),
                                 PlayerColor::White);
    EXPECT_TRUE(generator.inCheck);
    EXPECT_EQ(generator.checkingPieceBB, 1ULL << Squares::d8);
    // The ray holds the squares where a piece could block. The checking rook's own square is kept
    // apart in checkingPieceBB, and the king's square is in neither.
    EXPECT_EQ(generator.checkRayBB,
              (1ULL << Squares::d7) | (1ULL << Squares::d6) | (1ULL << Squares::d5));
    EXPECT_TRUE(generator.underRookAttackBB & (1ULL << Squares::d1));  // x-ray through the king
}

TEST(MoveGenerator, PinMapsAndAttackTest) {
    MoveGenerator generator;
    const Position position = test::FromFen("4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1");
    generator.GenerateLegalMoves(position, PlayerColor::White);
    EXPECT_TRUE(generator.pinsExistInPosition);
    // The constant covers e2 to e6, so with e7 the ray runs strictly between king and pinner. It
    // includes the pinned rook on e4 but not the pinner on e8.
    EXPECT_EQ(generator.pinRayBB, 0x0000101010101000ULL | (1ULL << Squares::e7));
    EXPECT_EQ(generator.GetPinDirection(Squares::e4), 8);
    // The colour here is the side under attack, the reverse of Position::SquareAttackedBy. Black's
    // rook hits e4, but the white rook there shields e1. Read the other way, both answers would
    // flip.
    EXPECT_TRUE(generator.SquareAttackedBy(position, PlayerColor::White, Squares::e4));
    EXPECT_FALSE(generator.SquareAttackedBy(position, PlayerColor::White, Squares::e1));
    EXPECT_TRUE(MoveGenerator::CanPieceFromMoveTo(Squares::e4, Squares::e8, 1, position));
    EXPECT_FALSE(MoveGenerator::CanPieceFromMoveTo(Squares::e4, Squares::d4, 1, position));
}

// A returned list must own its moves. If it were a view into the generator, the second call would
// overwrite the first result.
TEST(MoveGenerator, EarlierListsStayValid) {
    MoveGenerator generator;
    const MoveList first =
        generator.GenerateLegalMoves(test::FromFen(Position::START_FEN), PlayerColor::White);
    const MoveList second = generator.GenerateLegalMoves(
        test::FromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), PlayerColor::White);
    EXPECT_EQ(first.size(), 20);
    EXPECT_EQ(second.size(), 5);
}

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::int64_t nodes;
};

class SmallPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(SmallPerft, MatchesThePublishedCount) {
    Position position = test::FromFen(GetParam().fen);
    EXPECT_EQ(test::CountLeaves(position, GetParam().depth), GetParam().nodes);
}

// Mirrored3 is Promotions3 with the colours swapped, so both must give 9467; a difference points
// to code that treats the two sides unequally. The starting position is counted at depths 1 to 4,
// so the first one to fail shows how deep the error lies.
INSTANTIATE_TEST_SUITE_P(
    Published, SmallPerft,
    ::testing::Values(
        PerftCase{"Start1", Position::START_FEN, 1, 20},
        PerftCase{"Start2", Position::START_FEN, 2, 400},
        PerftCase{"Start3", Position::START_FEN, 3, 8902},
        PerftCase{"Start4", Position::START_FEN, 4, 197281},
        PerftCase{"Kiwipete3",
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
        PerftCase{"Endgame4", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
        PerftCase{"Promotions3", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                  3, 9467},
        PerftCase{"Mirrored3", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
                  3, 9467},
        PerftCase{"Bugs3", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
        PerftCase{"Middlegame3",
                  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3,
                  89890}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the contracted order of one list: kinds in the order pawn, knight, bishop, rook, queen,
// en passant, castling, king; origins ascending; per pawn pushes before captures; per slider
// the ray order, each ray outward.
void ExpectContractOrder(const Position& position, const MoveList& moves) {
    // Flags are tested first because en passant starts from a pawn and castling from a king. They
    // take groups 5 and 6, which moves the king's kind from 5 to 7.
    const auto group = [&](std::uint16_t move) {
        const int flag = Move::GetFlag(move);
        if (flag == Move::epCapture) return 5;
        if (flag == Move::kingCastle || flag == Move::queenCastle) return 6;
        const int kind = position.squareCentric.pieces[Move::GetFrom(move)];
        return kind == 5 ? 7 : kind;
    };
    // Turns a slider move into a sortable number: the direction's place in the list times 8, plus
    // the distance. For a queen, d4 to b6 is direction 4, two steps out, so 34. A file change
    // above 1 means the step wrapped around the board edge and ends the ray.
    const auto rayIndex = [](int kind, int from, int to) {
        static const int bishop[4] = {7, -7, 9, -9};
        static const int rook[4] = {8, -8, -1, 1};
        static const int queen[8] = {8, -8, -1, 1, 7, -7, 9, -9};
        const int* offsets = kind == 2 ? bishop : kind == 3 ? rook : queen;
        const int count = kind == 4 ? 8 : 4;
        for (int d = 0; d < count; ++d) {
            int square = from;
            for (int step = 1; step < 8; ++step) {
                const int next = square + offsets[d];
                if (next < 0 || next > 63 || std::abs((next & 7) - (square & 7)) > 1) break;
                square = next;
                if (square == to) return d * 8 + step;
            }
        }
        return -1;
    };
    // Comparing neighbours is enough, as the order is transitive. Lists of one move or none pass.
    for (int i = 1; i < moves.size(); ++i) {
        const std::uint16_t a = moves[i - 1], b = moves[i];
        const int ga = group(a), gb = group(b);
        ASSERT_LE(ga, gb) << Move::Format(a) << " before " << Move::Format(b) << " in "
                          << position.GetFEN();
        if (ga != gb) continue;
        ASSERT_LE(Move::GetFrom(a), Move::GetFrom(b)) << position.GetFEN();
        // En passant, castling and king moves are held only to ascending origins, with no order
        // checked among their targets.
        if (Move::GetFrom(a) != Move::GetFrom(b) || ga >= 5) continue;
        if (ga == 0) {
            const bool captureA = (Move::GetFlag(a) & 4) != 0,
                       captureB = (Move::GetFlag(b) & 4) != 0;
            ASSERT_LE(captureA, captureB) << position.GetFEN();
            if (captureA == captureB) {
                // The target decides first and the flag breaks ties. Four promotions on a8 (56)
                // give 904 to 907, and strict comparison also rules out duplicates.
                ASSERT_LT(Move::GetTo(a) * 16 + Move::GetFlag(a),
                          Move::GetTo(b) * 16 + Move::GetFlag(b));
            }
        } else if (ga == 1) {
            ASSERT_LT(Move::GetTo(a), Move::GetTo(b));
        } else {
            const int kind = ga;
            ASSERT_LT(rayIndex(kind, Move::GetFrom(a), Move::GetTo(a)),
                      rayIndex(kind, Move::GetFrom(b), Move::GetTo(b)))
                << Move::Format(a) << " " << Move::Format(b) << " in " << position.GetFEN();
        }
    }
}

TEST(MoveGenerator, RandomGamesKeepTheContractedOrder) {
    std::mt19937 random(7);
    MoveGenerator generator;
    for (const char* fen : {Position::START_FEN,
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
        for (int game = 0; game < 30; ++game) {
            Position position = test::FromFen(fen);
            for (int ply = 0; ply < 150; ++ply) {
                const MoveList moves =
                    generator.GenerateLegalMoves(position, position.ColorToMove());
                if (moves.empty()) break;
                ExpectContractOrder(position, moves);
                // A failed ASSERT in the helper returns from the helper only, so the test has to
                // stop here itself.
                if (HasFatalFailure()) return;
                // Play goes on past draws; only an empty move list or 150 plies ends a game.
                position.MakeMove(moves[static_cast<int>(random() % moves.size())]);
            }
        }
    }
}

}  // namespace
}  // namespace chess
