// The correction of the static evaluation that the search learns: what it learns, for whom, what
// positions share it, and its bounds.
#include <gtest/gtest.h>

#include <memory>

#include "EvalCorrection.h"
#include "SearchParams.h"

namespace {

aai::Position At(const char* fen) {
  aai::Position pos;
  EXPECT_TRUE(pos.SetFen(fen)) << fen;
  return pos;
}

TEST(EvalCorrection, LearnsTheErrorForTheSideToMoveAndSharesItByPawnsAndPieces) {
  auto c = std::make_unique<aai::EvalCorrection>();
  const aai::Position pos = At("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  const aai::Position otherSide = At("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4");
  // The same pieces with another pawn: shares the pieces' entries, not the pawns'.
  const aai::Position otherPawns = At("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 4");
  const uint32_t line = 0x1234abcd, otherLine = 0x0badf00d;
  auto value = [&](const aai::Position& p, uint32_t moves) { return aai::EvalCorrection::Value(c->Find(p, moves)); };

  EXPECT_EQ(value(pos, line), 0);  // nothing learnt yet
  for (int i = 0; i < 200; ++i) aai::EvalCorrection::Update(c->Find(pos, line), 30, 12);
  EXPECT_NEAR(value(pos, line), 30, 2);
  EXPECT_EQ(value(otherSide, line), 0);
  for (int shared : {value(pos, otherLine), value(otherPawns, line)}) {
    EXPECT_GT(shared, 0);
    EXPECT_LT(shared, 28);
  }
  // Results below the evaluation pull it back down.
  for (int i = 0; i < 200; ++i) aai::EvalCorrection::Update(c->Find(pos, line), -20, 12);
  EXPECT_NEAR(value(pos, line), -20, 2);
  c->Clear();
  EXPECT_EQ(value(pos, line), 0);
}

TEST(EvalCorrection, StaysBounded) {
  auto c = std::make_unique<aai::EvalCorrection>();
  const aai::Position pos = At("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  const auto& p = aai::params;
  const int most = p.corrMax * (p.corrPawnWeight + 2 * p.corrPiecesWeight + p.corrMovesWeight) / 100;
  for (int error : {5000, -5000}) {
    for (int i = 0; i < 500; ++i) aai::EvalCorrection::Update(c->Find(pos, 0), error, 20);
    const int learnt = aai::EvalCorrection::Value(c->Find(pos, 0));
    EXPECT_GT(learnt * error, 0);
    EXPECT_LE(std::abs(learnt), most);
  }
}

}  // namespace
