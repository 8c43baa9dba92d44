// Perft of the engine's generator against the published counts of the standard positions, and
// FEN round trips of its board, and its quiet-check generation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MoveGen.h"
#include "RandomGames.h"

namespace {

struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
  uint64_t nodes;
};

// Depths kept small: the suite also runs under the sanitizers.
const PerftCase PERFT_CASES[] = {
    {"Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"EndgamePins", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"PromotionsMirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"DiscoveredChecks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"Middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
    {"EnPassantHorizontalPin", "8/8/8/KPp4r/8/8/8/7k w - c6 0 2", 1, 4},
    {"EnPassantEvadesCheck", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", 1, 9},
    {"NoCastlingOutOfCheck", "r3k2r/8/8/8/8/8/8/R3K1r1 w Qkq - 0 1", 1, 3},
    {"Stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1, 0},
    {"DoubleCheck", "4k3/8/8/8/8/3n4/8/4K2r w - - 0 1", 1, 2},
};

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesPublishedCount) {
  const PerftCase& c = GetParam();
  aai::Position pos;
  ASSERT_TRUE(pos.SetFen(c.fen)) << c.fen;
  const aai::Key key = pos.GetKey();
  EXPECT_EQ(aai::Perft(pos, c.depth), c.nodes) << c.fen;
  // Make and unmake leave the board as it was.
  EXPECT_EQ(pos.Fen(), c.fen);
  EXPECT_EQ(pos.GetKey(), key);
}

INSTANTIATE_TEST_SUITE_P(StandardPositions, Perft, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionFen, RoundTripsAndRejectsBadTexts) {
  aai::Position pos;
  for (const PerftCase& c : PERFT_CASES) {
    ASSERT_TRUE(pos.SetFen(c.fen));
    EXPECT_EQ(pos.Fen(), c.fen);
  }
  const char* bad[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",           // seven ranks
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine files
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",  // unknown letter
      "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",    // no black king
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",  // side to move
      "4k3/8/8/8/8/8/8/4K2r b - - 0 1",                            // side not to move in check
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                            // pawn on the last rank
      "4k3/8/8/8/8/8/8/4K3 w - - x 1",                             // halfmove clock
      "r3k2r/8/8/8/8/8/8/R3K2R w KKkq - 0 1",                      // a castling right twice
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra",                       // a seventh field
      "4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",                          // en passant behind the side to move
      "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1",                         // the same with Black to move
  };
  for (const char* fen : bad) {
    EXPECT_FALSE(pos.SetFen(fen)) << fen;
    EXPECT_EQ(pos.Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  }
}

TEST(PositionKeys, IncrementalKeyEqualsKeyFromScratch) {
  // Walk a line with every special move kind and compare with a board set up from its FEN; the
  // piece-square sum kept by make and unmake must match too, on the way back as well.
  aai::Position pos;
  ASSERT_TRUE(pos.SetFen("r3k2r/1pp1pppp/8/3pP3/8/8/1PPP1PpP/R3K2R w KQkq d6 0 1"));
  std::vector<std::pair<aai::Move, std::string>> played;
  auto expectSameAsFresh = [&](const std::string& step) {
    aai::Position fresh;
    ASSERT_TRUE(fresh.SetFen(pos.Fen()));
    EXPECT_EQ(fresh.GetKey(), pos.GetKey()) << step << " " << pos.Fen();
    EXPECT_EQ(fresh.PawnKey(), pos.PawnKey()) << step;
    EXPECT_EQ(fresh.PieceSquareScore().mg, pos.PieceSquareScore().mg) << step;
    EXPECT_EQ(fresh.PieceSquareScore().eg, pos.PieceSquareScore().eg) << step;
  };
  for (const char* text : {"e5d6", "e8c8", "e1c1", "g2h1q", "d1h1"}) {
    const aai::Move m = pos.ParseUciMove(text);
    ASSERT_NE(m, aai::MOVE_NONE) << text;
    pos.DoMove(m);
    played.push_back({m, text});
    expectSameAsFresh(text);
  }
  while (!played.empty()) {
    pos.UndoMove(played.back().first);
    expectSameAsFresh("undo " + played.back().second);
    played.pop_back();
  }
}

TEST(Position, FastCheckTestIsExactForOrdinaryMoves) {
  // Over pseudo-random games: an ordinary move gives check exactly when the position after it
  // is in check (direct and discovered); castling, promotions and en passant always answer yes.
  // The move then finds its checkers from what the test found: they must be those of the same
  // position set up afresh.
  int checks = 0;
  aai_test::ForEachRandomGamePosition(4242, 60, 160, [&](const aai::Position& position, const aai::MoveList& list) {
    aai::Position pos;
    ASSERT_TRUE(pos.SetFen(position.Fen()));
    for (aai::Move m : list) {
      const bool fast = pos.GivesCheckFast(m);
      if (aai::KindOf(m) != aai::NORMAL) {
        ASSERT_TRUE(fast) << pos.Fen() << " " << pos.MoveToUci(m);
        continue;
      }
      pos.DoMove(m);
      aai::Position fresh;
      ASSERT_TRUE(fresh.SetFen(pos.Fen()));
      const aai::Bitboard checkers = pos.Checkers();
      pos.UndoMove(m);
      ASSERT_EQ(checkers, fresh.Checkers()) << pos.Fen() << " " << pos.MoveToUci(m);
      ASSERT_EQ(fast, fresh.InCheck()) << pos.Fen() << " " << pos.MoveToUci(m);
      checks += fresh.InCheck();
    }
  });
  EXPECT_GT(checks, 500);
}

TEST(MoveGen, QuietChecksAreExactlyTheOrdinaryNonCapturesThatCheck) {
  // Over pseudo-random games: the quiet-check list holds every ordinary non-capture that gives
  // check, directly or by discovery (king moves too), and nothing else.
  int checksSeen = 0, discoveredSeen = 0;
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
    aai_test::ForEachRandomGamePosition(
        7, 20, 120,
        [&](const aai::Position& position, const aai::MoveList& all) {
          if (position.InCheck()) return;
          aai::Position pos;
          ASSERT_TRUE(pos.SetFen(position.Fen()));
          aai::MoveList checks;
          aai::GenerateLegal(pos, checks, aai::GEN_QUIET_CHECKS);
          std::set<aai::Move> expected, got(checks.begin(), checks.end());
          for (aai::Move m : all) {
            if (aai::KindOf(m) != aai::NORMAL || pos.IsCapture(m)) continue;
            const int to = aai::ToSq(m);
            pos.DoMove(m);
            if (pos.Checkers()) expected.insert(m);
            discoveredSeen += (pos.Checkers() & ~aai::SquareBB(to)) != 0;
            pos.UndoMove(m);
          }
          ASSERT_EQ(got.size(), size_t(checks.size)) << "a move listed twice in " << pos.Fen();
          ASSERT_EQ(got, expected) << pos.Fen();
          checksSeen += int(expected.size());
        },
        fen);
  }
  EXPECT_GT(checksSeen, 100);
  EXPECT_GT(discoveredSeen, 10);
}

}  // namespace
