/*
 * Checks the writer of standard algebraic notation, first on chosen cases and then on long random
 * games. It is paired with the reader: the text written for a move must give back the same packed
 * move, flag included, in the same position. The writer gets a position that is not const, so the
 * tests also check that FEN and game state are as before.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "rules/Move.h"

namespace chess {
namespace {

struct SanCase {
    const char* name;
    const char* fen;
    const char* move;  // coordinates
    const char* san;
};

// The origin hint is the shortest that works: file, then rank, then both. With queens on e4, h4
// and h1 all reaching e1, the one on h4 shares its file with h1 and its rank with e4, so it needs
// Qh4e1. The one on e4 is alone on its file, so Qee1 is enough.
TEST(StandardNotation, TrickyCases) {
    for (const SanCase c : {
             SanCase{"pawn push", Position::START_FEN, "e2e4", "e4"},
             SanCase{"knight", Position::START_FEN, "g1f3", "Nf3"},
             SanCase{"by file", "rn2k3/8/5n2/8/8/8/8/4K3 b - - 0 1", "b8d7", "Nbd7"},
             SanCase{"by rank", "4R3/7k/8/8/8/8/8/K3R3 w - - 0 1", "e1e2", "R1e2"},
             SanCase{"by rank, other piece", "4R3/7k/8/8/8/8/8/K3R3 w - - 0 1", "e8e2", "R8e2"},
             SanCase{"by both", "1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
             SanCase{"by both, capture", "1k6/8/8/8/4Q2Q/8/K7/4r2Q w - - 0 1", "h4e1", "Qh4xe1"},
             SanCase{"three queens, file suffices", "1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "e4e1",
                     "Qee1"},
             SanCase{"pinned twin is not named", "4k3/8/8/8/8/8/8/rN2KN2 w - - 0 1", "f1d2", "Nd2"},
             SanCase{"pawn capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
             SanCase{"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
             SanCase{"promotion with check", "7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
             SanCase{"under-promotion, capture", "3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n",
                     "exd8=N"},
             SanCase{"promotion with mate", "k7/4P3/1K6/8/8/8/8/8 w - - 0 1", "e7e8r", "e8=R#"},
             SanCase{"castling with mate", "8/8/8/8/8/8/R7/R3K2k w Q - 0 1", "e1c1", "O-O-O#"},
             SanCase{"castling with check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
             SanCase{"black castles", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
             SanCase{"mate", "4k3/8/4K3/8/8/8/8/7R w - - 0 1", "h1h8", "Rh8#"},
             SanCase{"king capture", "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1d2", "Kxd2"},
         }) {
        Position position = test::FromFen(c.fen);
        const std::string before = position.GetFEN();
        const std::uint16_t move = test::FindMove(position, c.move);
        // A move of 0 stands for no move, which would make the comparisons below meaningless, so
        // the test stops here.
        ASSERT_NE(move, 0) << c.name;
        EXPECT_EQ(Move::ConvertUshortToSAN(move, position), c.san) << c.name;
        EXPECT_EQ(position.GetFEN(), before) << c.name;
        EXPECT_EQ(Move::ConvertPGNToUshort(c.san, position), move) << c.name;
    }
}

TEST(StandardNotation, KeepsTheGameState) {
    Position position = test::FromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    // FEN does not record the game state, so comparing FENs could not show a change to it.
    // Surrender is set by hand because it does not follow from the board, and h1h8 is chosen
    // because it gives check.
    position.gameState = Position::GameState::Surrender;
    Move::ConvertUshortToSAN(test::FindMove(position, "h1h8"), position);
    EXPECT_EQ(position.gameState, Position::GameState::Surrender);
}

// Every move of many random games, written and read back by our reader, is the same move; the
// games start from positions rich in castling, promotions and twins.
TEST(StandardNotation, RandomGamesRoundTripThroughTheReader) {
    std::mt19937 random(20250102);
    MoveGenerator generator;
    int checked = 0;
    int promotions = 0;
    // The fourth position has three pawns on each side one step from promoting, and the last has
    // four white queens that often reach the same square.
    for (const char* fen :
         {Position::START_FEN,
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
          "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", "4k3/8/1Q5Q/8/8/1Q5Q/8/4K3 w - - 0 1"}) {
        for (int game = 0; game < 40; ++game) {
            Position position = test::FromFen(fen);
            for (int ply = 0; ply < 160; ++ply) {
                const MoveList moves =
                    generator.GenerateLegalMoves(position, position.ColorToMove());
                if (moves.empty()) break;
                const std::uint16_t move = moves[static_cast<int>(random() % moves.size())];
                const std::string san = Move::ConvertUshortToSAN(move, position);
                // The text is read in the position before the move, so this has to come ahead of
                // MakeMove.
                ASSERT_EQ(Move::ConvertPGNToUshort(san, position), move)
                    << san << " in " << position.GetFEN();
                promotions += (Move::GetFlag(move) & 8) ? 1 : 0;
                ++checked;
                position.MakeMove(move);
                if (position.gameState != Position::GameState::OnGoing) break;
            }
        }
    }
    // Five positions, 40 games and 160 half-moves allow at most 32000 moves. The two lower bounds
    // make sure that games ending early have not emptied the test.
    EXPECT_GT(checked, 10000);
    EXPECT_GT(promotions, 50);
}

}  // namespace
}  // namespace chess
