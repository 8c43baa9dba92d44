// The correction net: the accumulator kept from the moves equals a refresh, the integer net
// computes what the trainer's float model computes, and an all-zero table changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MoveGen.h"
#include "NetFile.h"
#include "NetModel.h"
#include "RandomGames.h"

namespace {

// A table of random weights, small enough that no hidden sum leaves int16, with a bias that
// keeps the neurons around the clipped range.
aai::QuantisedNet RandomNet(uint64_t seed) {
  aai::QuantisedNet q;
  auto next = [&seed](int range) { return int16_t(int(aai::NextRandom(seed) % uint64_t(2 * range + 1)) - range); };
  for (int i = 0; i < aai::NET_INPUTS * aai::NET_HIDDEN; ++i) q.feature.push_back(next(40));
  for (int i = 0; i < aai::NET_HIDDEN; ++i) q.featureBias.push_back(int16_t(next(60) + 60));
  for (int i = 0; i < aai::NET_OUTPUT_BUCKETS * 2 * aai::NET_HIDDEN; ++i) q.output.push_back(next(3000));
  for (int i = 0; i < aai::NET_OUTPUT_BUCKETS; ++i) q.outputBias.push_back(next(20000));
  return q;
}

const char* const START_FENS[] = {
    "",  // the start position
    "r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1",
    "8/2P5/8/k7/8/8/5p2/K7 b - - 0 1",
};

TEST(Net, AccumulatorKeptByTheMovesEqualsRefresh) {
  aai::InitEngineTables();
  const aai::QuantisedNet q = RandomNet(7);
  const aai::net::Weights w = q.View();
  int kinds[4] = {0, 0, 0, 0}, nulls = 0, viewChanges = 0;
  uint64_t seed = 11;
  for (const char* fen : START_FENS)
    for (int game = 0; game < 40; ++game) {
      aai::Position pos;
      if (*fen) {
        ASSERT_TRUE(pos.SetFen(fen));
      }
      pos.UseNet(w);
      const aai::Accumulator start = pos.NetAccumulator();
      std::vector<aai::Move> played;  // MOVE_NULL for a null move
      for (int ply = 0; ply < 120; ++ply) {
        aai::MoveList list;
        aai::GenerateLegal(pos, list);
        if (list.size == 0) break;
        if (!pos.InCheck() && aai::NextRandom(seed) % 8 == 0) {
          pos.DoNullMove();
          played.push_back(aai::MOVE_NULL);
          ++nulls;
        } else {
          // Special moves first when there are any, so that each kind is made often.
          aai::Move m = aai_test::RandomGameMove(pos, list, seed);
          for (int i = 0; i < list.size; ++i)
            if (aai::KindOf(list.moves[i]) != aai::NORMAL && aai::NextRandom(seed) % 2) m = list.moves[i];
          ++kinds[aai::KindOf(m) >> 14];
          const aai::Color us = pos.SideToMove();
          const int view = aai::net::KingView(us, pos.KingSquare(us));
          pos.DoMove(m);
          viewChanges += view != aai::net::KingView(us, pos.KingSquare(us));
          played.push_back(m);
        }
        // Asked for now and then, so that the sums catch up over several moves at once.
        if (aai::NextRandom(seed) % 3 == 0) {
          ASSERT_EQ(pos.NetAccumulator(), aai::RefreshAccumulator(w, pos.Board())) << pos.Fen();
        }
      }
      while (!played.empty()) {
        if (played.back() == aai::MOVE_NULL)
          pos.UndoNullMove();
        else
          pos.UndoMove(played.back());
        played.pop_back();
        if (aai::NextRandom(seed) % 3 == 0) {
          ASSERT_EQ(pos.NetAccumulator(), aai::RefreshAccumulator(w, pos.Board())) << pos.Fen();
        }
      }
      ASSERT_EQ(pos.NetAccumulator(), start);
    }
  // Every kind of move was made: normal, promotion, en passant, castling; null moves, and kings
  // changing their view (which changes every feature of their side's sums).
  for (int n : kinds) EXPECT_GT(n, 10);
  EXPECT_GT(nulls, 100);
  EXPECT_GT(viewChanges, 100);
}

TEST(Net, KingViewsMirrorTheQueensWingAndCountRanksFromEachSide) {
  // Bit 0 of a view is the mirroring, the rest the set of inputs.
  struct Case {
    aai::Color side;
    const char* square;
    int view;
  } const cases[] = {
      {aai::WHITE, "g1", 0}, {aai::WHITE, "b1", 1}, {aai::BLACK, "h8", 0}, {aai::BLACK, "b8", 1},
      {aai::WHITE, "e1", 2}, {aai::BLACK, "c8", 3}, {aai::WHITE, "f2", 4}, {aai::BLACK, "a7", 5},
      {aai::WHITE, "h5", 6}, {aai::BLACK, "b1", 7}, {aai::BLACK, "g2", 6},
  };
  for (const Case& c : cases) {
    const int sq = (c.square[0] - 'a') + 8 * (c.square[1] - '1');
    EXPECT_EQ(aai::net::KingView(c.side, sq), c.view) << c.square;
  }
}

TEST(Net, IntegerNetMatchesTheTrainersFloatModel) {
  // The engine's fixed-point net and the trainer's float model of the same table must agree up
  // to the rounding of the output, from both sides' views (the perspectives must not be swapped).
  aai::InitEngineTables();
  const aai::QuantisedNet q = RandomNet(3);
  const aai::FloatNet f = aai::Dequantise(q);
  const aai::net::Weights w = q.View();
  int checked = 0, nonZero = 0;
  bool bucketSeen[aai::NET_OUTPUT_BUCKETS] = {};
  aai_test::ForEachRandomGamePosition(5, 20, 120, [&](const aai::Position& game, const aai::MoveList&) {
    aai::Position pos = game;
    pos.UseNet(w);
    float hidden[2][aai::NET_HIDDEN];
    const float expected = aai::NetForward(f, aai::MakeNetInput(pos), hidden);
    const int got = aai::NetCorrection(w, pos.NetAccumulator(), pos.SideToMove(), aai::PopCount(pos.Pieces()));
    ASSERT_NEAR(got, expected, 1.0) << pos.Fen();
    nonZero += got != 0;
    bucketSeen[aai::OutputBucket(aai::PopCount(pos.Pieces()))] = true;
    ++checked;
  });
  EXPECT_GT(checked, 1000);
  EXPECT_GT(nonZero, checked / 2);
  EXPECT_GE(std::count(std::begin(bucketSeen), std::end(bucketSeen), true), 3);
}

TEST(Net, QuantisationRoundsToTheFixedPointUnitsAndLimitsToInt16) {
  aai::FloatNet f;
  f.feature[0] = 0.5f;     // 63.5 activation units: rounds away from zero
  f.feature[1] = -300.0f;  // beyond int16
  f.featureBias[0] = 1.0f;
  f.output[0] = 2.0f;  // centipawns per unit of activation
  f.outputBias[0] = -3.0f;
  const aai::QuantisedNet q = aai::Quantise(f);
  EXPECT_EQ(q.feature[0], 64);
  EXPECT_EQ(q.feature[1], -32767);
  EXPECT_EQ(q.featureBias[0], aai::NET_ACTIVATION_ONE);
  EXPECT_EQ(q.output[0], 2 * aai::NET_OUTPUT_ONE);
  EXPECT_EQ(q.outputBias[0], -3 * aai::NET_OUTPUT_SCALE);
  EXPECT_EQ(aai::Dequantise(q).output[0], 2.0f);
}

TEST(Net, ZeroWeightsGiveTheHandwrittenEvaluation) {
  aai::InitEngineTables();
  const std::vector<int16_t> zeros(size_t(aai::NET_INPUTS) * aai::NET_HIDDEN, 0);
  const std::vector<int32_t> zeroBias(aai::NET_OUTPUT_BUCKETS, 0);
  const aai::net::Weights zero = {zeros.data(), zeros.data(), zeros.data(), zeroBias.data()};
  int checked = 0;
  aai_test::ForEachRandomGamePosition(17, 20, 120, [&](const aai::Position& game, const aai::MoveList&) {
    aai::Position pos = game;
    pos.UseNet(zero);
    ASSERT_EQ(aai::Evaluate(pos), aai::EvaluateHandwritten(pos)) << pos.Fen();
    ++checked;
  });
  EXPECT_GT(checked, 1000);
}

}  // namespace
