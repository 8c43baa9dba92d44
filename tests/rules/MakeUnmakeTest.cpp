/*
 * Plays moves on a Position and checks what MakeMove and UnmakeMove leave behind: the two board
 * stores, the castling rights, the running key, the histories and the game state. Random games
 * compare a snapshot before and after every make/unmake pair, while the other tests play fixed
 * lines that end at a known result. Fixed moves are given as coordinate text and looked up in the
 * current position just before they are made, so each line must be played in order. The remaining
 * tests cover material, attacks and copying.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "TestSupport.h"
#include "rules/Move.h"
#include "rules/ZobristHashing.h"

namespace chess {
namespace {

using GameState = Position::GameState;

// Everything a move may touch, to compare before and after a make/unmake pair.
struct Snapshot {
    // gameState is not part of the snapshot; the random games check it separately.
    explicit Snapshot(const Position& p)
        : pieces(p.bitboard.pieces),
          colors(p.squareCentric.colors),
          kinds(p.squareCentric.pieces),
          side(p.sideToMove),
          rights(p.castlingRights),
          file(p.enPassantTargetFile),
          clock(p.halfmoveClock),
          key(p.zobristKey),
          history(p.boardStateHistory),
          records(p.historicMoveData),
          moves(p.moves),
          fullmove(p.fullmoveNumber) {}
    bool operator==(const Snapshot&) const = default;
    std::array<std::uint64_t, 14> pieces;
    std::array<std::uint8_t, 64> colors, kinds;
    std::uint8_t side, rights, file, clock;
    std::uint64_t key;
    std::vector<std::uint64_t> history;
    std::vector<std::uint32_t> records;
    std::vector<std::uint16_t> moves;
    std::uint32_t fullmove;
};

// Each colour owns seven sets: six disjoint piece kinds and, at offset 6, their union. The
// per-square arrays must describe the same board, so this rebuilds colour and kind from the sets
// and compares them for every square.
void ExpectStoresAgree(const Position& p) {
    const auto& sets = p.bitboard.pieces;
    for (int color = 0; color < 2; ++color) {
        std::uint64_t all = 0;
        for (int kind = 0; kind < 6; ++kind) {
            EXPECT_EQ(all & sets[color * 7 + kind], 0u) << "square in two sets";
            all |= sets[color * 7 + kind];
        }
        EXPECT_EQ(all, sets[color * 7 + 6]);
    }
    for (int s = 0; s < 64; ++s) {
        // An empty square keeps these values: colour 2 and kind 6, one past the real ones. The
        // union sets are skipped below because they would also yield kind 6.
        int color = 2, kind = 6;
        for (int i = 0; i < 14; ++i) {
            if (i % 7 != 6 && (sets[i] >> s & 1)) {
                color = i / 7;
                kind = i % 7;
            }
        }
        ASSERT_EQ(p.squareCentric.colors[s], color) << "square " << s << " " << p.GetFEN();
        ASSERT_EQ(p.squareCentric.pieces[s], kind) << "square " << s << " " << p.GetFEN();
    }
}

TEST(MakeUnmake, RandomGamesRestoreEveryFieldAndKeepTheStoresInAgreement) {
    // A fixed seed replays the same games on each run, so a failure can be reproduced.
    std::mt19937 random(20240601);
    MoveGenerator generator;
    for (const char* fen : {Position::START_FEN,
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        for (int game = 0; game < 20; ++game) {
            Position position = test::FromFen(fen);
            for (int ply = 0; ply < 120; ++ply) {
                const MoveList moves =
                    generator.GenerateLegalMoves(position, position.ColorToMove());
                if (moves.empty()) break;
                for (const std::uint16_t move : moves) {
                    // Each legal move is tried and taken back here, not just the one played on, so
                    // rare moves such as castling and en passant are covered whenever they are
                    // available.
                    const Snapshot before(position);
                    position.MakeMove(move);
                    // The history also holds the starting position, hence one entry more than the
                    // moves.
                    EXPECT_EQ(position.boardStateHistory.size(), position.moves.size() + 1);
                    position.UnmakeMove(move);
                    ASSERT_TRUE(Snapshot(position) == before)
                        << Move::Format(move) << " in " << position.GetFEN();
                    // The loop only continues from ongoing positions, so taking back even a
                    // game-ending move must return to OnGoing.
                    EXPECT_EQ(position.gameState, GameState::OnGoing);
                }
                position.MakeMove(moves[static_cast<int>(random() % moves.size())]);
                ExpectStoresAgree(position);
                if (position.gameState != GameState::OnGoing) break;
            }
        }
    }
}

// The rights are a bit mask: 8 is White's queen side, 4 White's king side, 2 Black's queen side
// and 1 Black's king side. Every case starts from 15. In a1a8 the rook leaves a1 and captures on
// a8, so 8 and 2 both go and 5 remains.
struct RightsCase {
    const char* name;
    const char* fen;
    const char* move;
    int rights;
};

class CastlingRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(CastlingRights, AfterTheMove) {
    Position position = test::FromFen(GetParam().fen);
    const std::uint16_t move = test::FindMove(position, GetParam().move);
    position.MakeMove(move);
    EXPECT_EQ(position.castlingRights, GetParam().rights);
    // Moves never toggle the side term; castling takes the rights term of rights 0.
    std::uint64_t expected = ZobristHashing::GetZobristKey(position) ^ ZobristHashing::sideToMove;
    const int flag = Move::GetFlag(move);
    if (flag == Move::kingCastle || flag == Move::queenCastle) {
        // Swaps the term of the real rights for that of rights 0; after White castles, term 3 goes
        // out and term 0 comes in.
        expected ^=
            ZobristHashing::castlingRights[GetParam().rights] ^ ZobristHashing::castlingRights[0];
    }
    EXPECT_EQ(position.zobristKey, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CastlingRights,
    ::testing::Values(
        RightsCase{"KingMoves", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 3},
        RightsCase{"RookH1Moves", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h3", 11},
        RightsCase{"RookA8Moves", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8b8", 13},
        RightsCase{"BishopTakesA1", "r3k2r/8/8/8/8/8/1b6/R3K2R b KQkq - 0 1", "b2a1", 7},
        RightsCase{"RookTakesRook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 5},
        RightsCase{"KingCaptures", "r3k2r/8/8/8/8/8/3n4/R3K2R w KQkq - 0 1", "e1d2", 3},
        RightsCase{"PromotionTakesH8", "r3k2r/6P1/8/8/8/8/8/R3K2R w KQkq - 0 1", "g7h8q", 14},
        RightsCase{"WhiteCastles", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", 3},
        RightsCase{"BlackCastles", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeUnmake, InsufficientMaterialAfterEveryKindOfCaptureAndPromotion) {
    struct Case {
        const char* fen;
        const char* move;
        GameState expected;
    };
    // Taking the rook on b1 leaves White a bare king, so the promoted piece alone decides: a
    // knight or bishop is too little to go on, a rook or queen is enough.
    const char* pawnOnC2 = "6K1/8/6k1/8/8/8/2p5/1R6 b - - 0 52";
    for (const Case c : {
             Case{"4k3/8/8/8/8/2b5/3R4/4K3 b - - 0 1", "c3d2", GameState::InsufficientMaterial},
             Case{"4k3/8/8/8/8/2n5/3R4/4KN2 b - - 0 1", "c3d1", GameState::OnGoing},
             Case{pawnOnC2, "c2b1n", GameState::InsufficientMaterial},
             Case{pawnOnC2, "c2b1b", GameState::InsufficientMaterial},
             Case{pawnOnC2, "c2b1r", GameState::OnGoing},
             Case{pawnOnC2, "c2b1q", GameState::OnGoing},
             // The game from the report ends with the pawn promoting to a knight on c1.
             Case{"6K1/8/6k1/8/8/8/2p5/8 b - - 0 52", "c2c1n", GameState::InsufficientMaterial},
             Case{"6K1/8/6k1/8/8/8/2p5/8 b - - 0 52", "c2c1r", GameState::OnGoing},
             // En passant always leaves the taking pawn, so it never ends the game on material.
             Case{"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", GameState::OnGoing},
         }) {
        Position position = test::FromFen(c.fen);
        position.MakeMove(test::FindMove(position, c.move));
        EXPECT_EQ(position.gameState, c.expected) << c.fen << " " << c.move;
    }
}

TEST(MakeUnmake, FiftyMoveRuleWinsOverRepetition) {
    // The clock counts half-moves since the last capture or pawn move. It starts at 95, so four
    // quiet moves reach 99 and the fifth reaches the limit of 100.
    Position position = test::FromFen("4k3/8/8/8/8/8/8/R3K3 w - - 95 60");
    for (const char* move : {"a1a2", "e8d8", "a2a1", "d8e8"})
        position.MakeMove(test::FindMove(position, move));
    EXPECT_EQ(position.gameState, GameState::OnGoing);  // clock 99, second occurrence
    position.MakeMove(test::FindMove(position, "a1a2"));
    EXPECT_EQ(position.halfmoveClock, 100);
    EXPECT_EQ(position.gameState, GameState::FiftyMoveRule);
}

TEST(MakeUnmake, RepetitionOnTheThirdOccurrence) {
    Position position;
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (const char* move : shuffle) position.MakeMove(test::FindMove(position, move));
    EXPECT_EQ(position.gameState, GameState::OnGoing);  // start position seen twice
    // The starting position counts as its own first occurrence, so four plies make the second and
    // eight the third. After seven, no position has stood more than twice.
    for (int i = 0; i < 3; ++i) position.MakeMove(test::FindMove(position, shuffle[i]));
    EXPECT_EQ(position.gameState, GameState::OnGoing);
    position.MakeMove(test::FindMove(position, shuffle[3]));
    EXPECT_EQ(position.gameState, GameState::Repetition);
    // Taking back the move that ended the game must also clear the result.
    position.UnmakeMove(position.moves.back());
    EXPECT_EQ(position.gameState, GameState::OnGoing);
}

TEST(MakeUnmake, RepetitionCountsOnlyPositionsWithTheSameSideToMove) {
    // Keys carry no side-to-move term: this friend game's last position (White to move) stood on
    // the board only twice, though its placement also occurred with Black to move.
    Position position;
    // The placement after e8e7 (ply 6) returns after a2a1 (ply 11) with Black to move, because the
    // white rook takes three moves to come home while the black knight takes two. The black rook
    // does the same, so ply 16 has White to move again, only the second such occurrence.
    const char* game[] = {"a2a4", "a7a5", "e2e3", "e7e6", "e1e2", "e8e7", "a1a3", "b8c6",
                          "a3a2", "c6b8", "a2a1", "a8a6", "b1c3", "a6a7", "c3b1", "a7a8"};
    for (const char* move : game) {
        position.MakeMove(test::FindMove(position, move));
        ASSERT_EQ(position.gameState, GameState::OnGoing) << "after " << move;
    }
    // The third time with White to move is a repetition.
    for (const char* move : {"b1c3", "b8c6", "c3b1", "c6b8"}) {
        ASSERT_EQ(position.gameState, GameState::OnGoing) << "before " << move;
        position.MakeMove(test::FindMove(position, move));
    }
    EXPECT_EQ(position.gameState, GameState::Repetition);
}

// Positions count as the same unless an en-passant capture is really possible in one of them,
// though the key of the position after a double push carries the file either way.
TEST(MakeUnmake, RepetitionIgnoresAnEnPassantFileNoCaptureCanUse) {
    struct Case {
        const char* name;
        const char* fen;
        const char* moves;
        int repetitionAtPly;  // the move (from 1) that makes the third occurrence
    };
    const char* start = Position::START_FEN;
    // In the first case the position after e2e4 counts at plies 1, 5 and 9, since no black pawn
    // could take on e3. In the second, e5 can take on d6 at ply 4, so that position differs from
    // its look-alikes at plies 8 and 12; the one after g1f3 reaches three first, at plies 5, 9 and
    // 13. With the kings' walk, plies 2, 6 and 10 look alike, but ply 2 still had castling rights;
    // plies 4, 8 and 12 all have none.
    const Case cases[] = {
        {"no pawn beside the pushed one", start, "e2e4 g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8 f3g1", 9},
        {"a pawn beside takes en passant", start,
         "e2e4 b8c6 e4e5 d7d5 g1f3 c6b8 f3g1 b8c6 g1f3 c6b8 f3g1 b8c6 g1f3", 13},
        {"the capture would expose the king along the rank", "6nk/2p5/8/KP5r/8/8/8/6N1 b - - 0 1",
         "c7c5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", 9},
        {"the same capture with the rank open", "6nk/2p5/8/KP6/7r/8/8/6N1 b - - 0 1",
         "c7c5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3", 10},
        {"castling rights lost by the kings' walk", start,
         "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7", 12},
        {"castling right after a double push", start,
         "e2e4 e7e5 g1f3 b8c6 f1c4 d7d5 e1g1 c6b8 b1c3 b8c6 c3b1 c6b8 b1c3 b8c6 c3b1", 15},
        {"a set-up position with its en-passant file", "4k3/8/8/8/4P3/8/8/4K1N1 b - e3 0 1",
         "e8d8 g1f3 d8e8 f3g1 e8d8 g1f3 d8e8 f3g1", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position position = test::FromFen(c.fen);
        std::istringstream line(c.moves);
        std::string move;
        int ply = 0;
        while (line >> move) {
            ++ply;
            const std::uint16_t m = test::FindMove(position, move);
            // An encoded 0 would be a move from a1 to a1, which no legal move can be.
            ASSERT_NE(m, 0) << move << " at ply " << ply;
            position.MakeMove(m);
            const bool expected = ply == c.repetitionAtPly;
            ASSERT_EQ(position.gameState == GameState::Repetition, expected) << "ply " << ply;
        }
        // The line must end exactly at the expected ply; a shorter one would otherwise pass
        // without ever seeing a repetition.
        EXPECT_EQ(ply, c.repetitionAtPly);
    }
}

TEST(MakeUnmake, MaterialSufficiency) {
    struct Case {
        const char* fen;
        bool white;
    };
    for (const Case c : {Case{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
                         Case{"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", false},
                         Case{"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", false}}) {
        EXPECT_EQ(test::FromFen(c.fen).IsMaterialSufficient(true), c.white) << c.fen;
    }
    // The flag picks the side that is judged, true for White. Two knights count as sufficient
    // here, although they cannot force mate against a bare king.
    for (const char* fen : {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
                            "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1"}) {
        EXPECT_TRUE(test::FromFen(fen).IsMaterialSufficient(true)) << fen;
        EXPECT_FALSE(test::FromFen(fen).IsMaterialSufficient(false)) << fen;
    }
}

TEST(MakeUnmake, CheckAndAttackTests) {
    // The colour passed to Position::SquareAttackedBy is the attacking side, while PlayerInCheck
    // asks about the side to move.
    const Position position = test::FromFen("4k3/8/8/8/4r3/8/8/R3K3 w - - 0 1");
    EXPECT_TRUE(position.PlayerInCheck());
    EXPECT_TRUE(position.SquareAttackedBy(Squares::a8, PlayerColor::White));  // rook up the a-file
    EXPECT_FALSE(position.SquareAttackedBy(Squares::e8,
                                           PlayerColor::White));  // e-file rook belongs to Black
    EXPECT_TRUE(position.SquareAttackedBy(Squares::e2, PlayerColor::Black));
    EXPECT_FALSE(position.SquareAttackedBy(Squares::h5, PlayerColor::White));
    const Position blocked = test::FromFen("4k3/8/8/8/4r3/4P3/8/R3K3 w - - 0 1");
    EXPECT_FALSE(blocked.PlayerInCheck());
}

TEST(MakeUnmake, CopiesAreIndependent) {
    Position original;
    original.InitClock(300, 2);
    // The clock holds a pointer back to its position, so copying, moving and assigning must each
    // point it at the new owner. A plain memberwise copy would leave it aimed at the source.
    Position copy = original;
    copy.MakeMove(test::FindMove(copy, "e2e4"));
    EXPECT_EQ(original.moves.size(), 0u);
    ASSERT_TRUE(copy.clock.has_value());
    EXPECT_EQ(copy.clock->position, &copy);
    EXPECT_EQ(original.clock->position, &original);
    Position moved = std::move(copy);
    ASSERT_TRUE(moved.clock.has_value());
    EXPECT_EQ(moved.clock->position, &moved);
    EXPECT_EQ(moved.moves.size(), 1u);
    Position assigned;
    assigned = moved;
    EXPECT_EQ(assigned.clock->position, &assigned);
    EXPECT_EQ(assigned.GetFEN(), moved.GetFEN());
}

}  // namespace
}  // namespace chess
