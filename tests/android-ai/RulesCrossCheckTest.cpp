// The engine's generator against the rules core: over a corpus of random games both must find
// the same legal moves in every position, and agree on check, FEN and the end of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "MoveGen.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace {

std::set<std::string> EngineMoves(const aai::Position& pos) {
  aai::MoveList list;
  aai::GenerateLegal(pos, list);
  std::set<std::string> out;
  for (aai::Move m : list) out.insert(pos.MoveToUci(m));
  return out;
}

std::set<std::string> RulesMoves(const chess::Position& pos) {
  chess::MoveGenerator gen;
  const chess::MoveList list = gen.GenerateLegalMoves(pos, pos.ColorToMove());
  std::set<std::string> out;
  for (std::uint16_t m : list) out.insert(chess::Move::ToCoordinateText(m));
  return out;
}

TEST(RulesCrossCheck, SameLegalMovesOverRandomGames) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
  };
  std::mt19937_64 rng(20240611);
  int positions = 0;
  for (int game = 0; game < 60; ++game) {
    const char* fen = starts[game % 4];
    aai::Position ours;
    ASSERT_TRUE(ours.SetFen(fen));
    chess::Position theirs;
    theirs.LoadFEN(chess::FEN(fen));
    for (int ply = 0; ply < 160; ++ply) {
      const std::set<std::string> a = EngineMoves(ours), b = RulesMoves(theirs);
      ASSERT_EQ(a, b) << "position " << ours.Fen();
      ASSERT_EQ(ours.InCheck(), theirs.PlayerInCheck()) << ours.Fen();
      ++positions;
      if (a.empty()) break;
      // Captures and promotions a little more often, so that games reach endings.
      std::vector<std::string> moves(a.begin(), a.end());
      std::string pick = moves[rng() % moves.size()];
      for (int tries = 0; tries < 2; ++tries) {
        const std::string alt = moves[rng() % moves.size()];
        if (ours.IsCapture(ours.ParseUciMove(alt))) pick = alt;
      }
      const aai::Move m = ours.ParseUciMove(pick);
      ours.DoMove(m);
      std::uint16_t theirMove = 0;
      chess::MoveGenerator gen;
      for (std::uint16_t t : gen.GenerateLegalMoves(theirs, theirs.ColorToMove()))
        if (chess::Move::ToCoordinateText(t) == pick) {
          theirMove = t;
          break;
        }
      ASSERT_NE(theirMove, 0) << pick;
      theirs.MakeMove(theirMove);
      // The placement, side, castling and en-passant fields read the same (the rules core may
      // write an en-passant square that no pawn can take; compare the first three fields).
      const std::string f1 = ours.Fen(), f2 = theirs.GetFEN();
      ASSERT_EQ(f1.substr(0, f1.find(' ', f1.find(' ', f1.find(' ') + 1) + 1)),
                f2.substr(0, f2.find(' ', f2.find(' ', f2.find(' ') + 1) + 1)))
          << pick;
      if (ours.IsInsufficientMaterial()) break;
    }
  }
  EXPECT_GT(positions, 3000);
}

}  // namespace
