// The tuning tools: the weight counts that the tuner fits must reproduce the evaluation, and the
// data lines must read back as written.
#include <gtest/gtest.h>

#include <cmath>

#include "EvalWeights.h"
#include "MoveGen.h"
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
    const int white = pos.SideToMove() == aai::WHITE ? aai::Evaluate(pos) : -aai::Evaluate(pos);
    ASSERT_NEAR(set.Eval(set.items[0], mg, eg), white, 2.5) << pos.Fen();
    ++checked;
  });
  EXPECT_GT(checked, 2000);
}

TEST(TuneData, LinesReadBackAsWritten) {
  const char* fen = "8/5k2/8/3P4/8/8/5K2/8 w - - 0 60";
  for (double result : {0.0, 0.5, 1.0}) {
    const auto back = aai::ParseLabeled(aai::FormatLabeled({fen, result}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->fen, fen);
    EXPECT_EQ(back->result, result);
  }
  for (const char* bad : {"", "8/8/8/8/8/8/8/8 w - - 0 1", "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | 2.0",
                          "8/5k2/8/8/8/8/5K2/8 w - - 0 1 | "})
    EXPECT_FALSE(aai::ParseLabeled(bad).has_value()) << bad;
}

}  // namespace
