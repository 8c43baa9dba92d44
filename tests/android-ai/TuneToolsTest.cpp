// The tuning tools: the weight counts that the tuner fits must reproduce the evaluation, the
// data lines must read back as written, and the quiet leaf must end the capture sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EvalWeights.h"
#include "MoveGen.h"
#include "QuietLeaf.h"
#include "RandomGames.h"
#include "TuneData.h"
#include "TuneSet.h"

namespace {

TEST(TuneSet, CountsReproduceTheEvaluation) {
  // Over positions of pseudo-random games, with captures preferred now and then so that
  // endings, passed pawns and the drawish scalings occur. Only rounding may differ.
  aai::InitEngineTables();
  double mg[aai::w::COUNT], eg[aai::w::COUNT];
  for (int i = 0; i < aai::w::COUNT; ++i) {
    mg[i] = aai::EVAL_WEIGHTS[i].mg;
    eg[i] = aai::EVAL_WEIGHTS[i].eg;
  }
  int checked = 0;
  aai_test::ForEachRandomGamePosition(2024, 30, 160, [&](const aai::Position& pos, const aai::MoveList&) {
    aai::TuneSet set;
    set.Add(pos, 0.5);
    const int white = pos.SideToMove() == aai::WHITE ? aai::EvaluateHandwritten(pos) : -aai::EvaluateHandwritten(pos);
    ASSERT_NEAR(set.Eval(set.items[0], mg, eg), white, 2.5) << pos.Fen();
    ++checked;
  });
  EXPECT_GT(checked, 2000);
}

TEST(TuneSet, GradientFollowsTheDangerSquare) {
  // The derivative by each weight against a central difference of Eval, with the king danger
  // units moved so that dangers below zero, inside the square and at the cap all occur.
  aai::InitEngineTables();
  namespace w = aai::w;
  const char* fens[] = {
      "r1b2rk1/ppq2ppp/2n1p3/3pP1N1/3P2Q1/2PB4/P4PPP/R1B2RK1 w - - 0 14",  // an attack on the black king
      "6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 40",                              // no danger at all
      "r4rk1/pp3ppp/8/3q4/3Q4/8/PP3PPP/R4RK1 b - - 0 20",
  };
  for (double unitScale : {1.0, 4.0}) {
    double mg[w::COUNT], eg[w::COUNT];
    for (int i = 0; i < w::COUNT; ++i) {
      mg[i] = aai::EVAL_WEIGHTS[i].mg;
      eg[i] = aai::EVAL_WEIGHTS[i].eg;
    }
    for (int i = w::KING_ATTACK; i < w::KING_DANGER; ++i) mg[i] *= unitScale;
    for (const char* fen : fens) {
      aai::Position pos;
      ASSERT_TRUE(pos.SetFen(fen));
      aai::TuneSet set;
      set.Add(pos, 0.5);
      const aai::TuneSet::Item& item = set.items[0];
      std::vector<double> g(2 * w::COUNT, 0.0);
      set.AddGradient(item, mg, eg, 1.0, g.data());
      for (int i : {w::MATERIAL + aai::QUEEN, w::KING_ATTACK + 1, w::KING_ATTACK + 3, w::KING_DANGER_CHECK + 3,
                    w::KING_DANGER_WEAK, w::KING_DANGER_OFFSET, w::KING_DANGER}) {
        for (int part = 0; part < 2; ++part) {
          double* x = part == 0 ? mg : eg;
          const double h = 0.01, keep = x[i];
          x[i] = keep + h;
          const double up = set.Eval(item, mg, eg);
          x[i] = keep - h;
          const double down = set.Eval(item, mg, eg);
          x[i] = keep;
          EXPECT_NEAR(g[size_t(part * w::COUNT + i)], (up - down) / (2 * h), 1e-3)
              << fen << " weight " << i << " part " << part << " unit scale " << unitScale;
        }
      }
    }
  }
}

TEST(TuneData, LinesReadBackAsWritten) {
  const char* fen = "8/5k2/8/3P4/8/8/5K2/8 w - - 0 60";
  for (double result : {0.0, 0.5, 1.0}) {
    const auto back = aai::ParseLabeled(aai::FormatLabeled({fen, result}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->fen, fen);
    EXPECT_EQ(back->result, result);
  }
  for (int score : {-1234, 0, 35}) {
    const auto back = aai::ParseLabeled(aai::FormatLabeled({fen, 1.0, true, score}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->fen, fen);
    EXPECT_EQ(back->result, 1.0);
    EXPECT_TRUE(back->scored);
    EXPECT_EQ(back->score, score);
  }
  EXPECT_FALSE(aai::ParseLabeled(aai::FormatLabeled({fen, 0.5})).value().scored);
  for (const char* bad : {"", "8/8/8/8/8/8/8/8 w - - 0 1", "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | 2.0",
                          "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | ", "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | 0.5 | ",
                          "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | 0.5 | 12x", "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | 3 | 12"})
    EXPECT_FALSE(aai::ParseLabeled(bad).has_value()) << bad;
}

TEST(QuietLeaf, PlaysTheCaptureSequenceToItsEnd) {
  aai::InitEngineTables();
  struct Case {
    const char* fen;
    int moves;
    const char* leaf;
  };
  const Case cases[] = {
      // A hanging queen is taken; nothing is left to capture.
      {"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", 1, "4k3/8/8/3R4/8/8/8/4K3 b - - 0 1"},
      // The queen is defended: rook takes, pawn takes back.
      {"4k3/8/4p3/3q4/8/8/3R4/4K3 w - - 0 1", 2, "4k3/8/8/3p4/8/8/8/4K3 w - - 0 2"},
      // Taking a defended pawn with the queen loses by exchange: the position stays.
      {"4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1", 0, "4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0,
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
  };
  for (const Case& c : cases) {
    aai::Position pos;
    ASSERT_TRUE(pos.SetFen(c.fen));
    EXPECT_EQ(aai::PlayToQuietLeaf(pos), c.moves) << c.fen;
    EXPECT_EQ(pos.Fen(), c.leaf) << c.fen;
  }
}

}  // namespace
