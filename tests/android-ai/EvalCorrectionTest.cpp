// The correction of the static evaluation that the search learns: what it learns, for whom, and
// its bounds.
#include <gtest/gtest.h>

#include <memory>

#include "EvalCorrection.h"
#include "SearchParams.h"

namespace {

constexpr const char* WHITE_TO_MOVE = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
constexpr const char* BLACK_TO_MOVE = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4";

aai::Position At(const char* fen) {
  aai::Position pos;
  EXPECT_TRUE(pos.SetFen(fen)) << fen;
  return pos;
}

TEST(EvalCorrection, LearnsTheErrorOfThePositionForTheSideToMove) {
  auto c = std::make_unique<aai::EvalCorrection>();
  const aai::Position white = At(WHITE_TO_MOVE), black = At(BLACK_TO_MOVE);
  const aai::Move last = aai::MakeMove(62, 45, aai::NORMAL), before = aai::MakeMove(5, 26, aai::NORMAL);  // ... Bc4 Nf6
  EXPECT_EQ(c->Corrected(white, last, before, 37), 37);  // nothing learnt yet
  for (int i = 0; i < 200; ++i) c->Update(white, last, before, 37, 67, 12);
  EXPECT_NEAR(c->Corrected(white, last, before, 37), 67, 2);
  EXPECT_NEAR(c->Corrected(white, last, before, -100), -70, 2);  // an offset, whatever the evaluation
  EXPECT_EQ(c->Corrected(black, last, before, 37), 37);          // the other side learnt nothing
  // Results below the evaluation pull it back down.
  for (int i = 0; i < 200; ++i) c->Update(white, last, before, 37, 17, 12);
  EXPECT_NEAR(c->Corrected(white, last, before, 37), 17, 2);
  c->Clear();
  EXPECT_EQ(c->Corrected(white, last, before, 37), 37);
}

TEST(EvalCorrection, StaysBoundedAndClearOfMateScores) {
  auto c = std::make_unique<aai::EvalCorrection>();
  const aai::Position pos = At(WHITE_TO_MOVE);
  for (int i = 0; i < 500; ++i) c->Update(pos, aai::MOVE_NONE, aai::MOVE_NONE, 0, 5000, 20);
  const auto& p = aai::params;
  const int most = p.corrMax * (p.corrPawnWeight + 2 * p.corrPiecesWeight + p.corrMovesWeight) / 100;
  const int learnt = c->Corrected(pos, aai::MOVE_NONE, aai::MOVE_NONE, 0);
  EXPECT_GT(learnt, 0);
  EXPECT_LE(learnt, most);
  EXPECT_LT(c->Corrected(pos, aai::MOVE_NONE, aai::MOVE_NONE, aai::VALUE_MATE_IN_MAX_PLY - 1), aai::VALUE_MATE_IN_MAX_PLY);
}

}  // namespace
