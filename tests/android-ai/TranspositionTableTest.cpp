// The transposition table's entries that hold only a static evaluation (of nodes cut before
// their moves): found by a probe, and never in the way of a result with a bound; and results
// marked as holding for their line only.
#include <gtest/gtest.h>

#include "TranspositionTable.h"

namespace {

TEST(TranspositionTable, AnEvaluationOnlyEntryIsFoundAndGivesWayToResults) {
  aai::TranspositionTable tt;
  tt.Resize(1);
  const aai::Key key = 0x9E3779B97F4A7C15ull;
  const aai::Move move = aai::MakeMove(12, 28, aai::NORMAL);
  EXPECT_EQ(tt.Probe(key), nullptr);

  tt.Store(key, 0, 57, 0, aai::BOUND_NONE, aai::MOVE_NONE);
  const aai::TTEntry* e = tt.Probe(key);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->eval, 57);
  EXPECT_EQ(e->GetBound(), aai::BOUND_NONE);
  EXPECT_EQ(e->move, aai::MOVE_NONE);
  EXPECT_EQ(tt.Hashfull(), 0);  // holds no result

  tt.Store(key, 120, 57, 6, aai::BOUND_LOWER, move);
  tt.Store(key, 0, 57, 0, aai::BOUND_NONE, aai::MOVE_NONE);  // a later cut of the same node
  e = tt.Probe(key);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetBound(), aai::BOUND_LOWER);
  EXPECT_EQ(e->score, 120);
  EXPECT_EQ(e->depth, 6);
  EXPECT_EQ(e->move, move);
}

// A result that rests on a repetition in its line serves the search that found it, however
// often probed; the next search finds its move and evaluation but no bound. Unmarked results
// keep theirs.
TEST(TranspositionTable, ALineOnlyResultLosesItsBoundInTheNextSearch) {
  aai::TranspositionTable tt;
  tt.Resize(1);
  const aai::Key lineOnly = 0x9E3779B97F4A7C15ull, plain = 0x2545F4914F6CDD1Dull;
  const aai::Move move = aai::MakeMove(12, 28, aai::NORMAL);
  tt.NewSearch();
  tt.Store(lineOnly, 0, 31, 9, aai::BOUND_UPPER, move, true);
  tt.Store(plain, 40, 31, 9, aai::BOUND_EXACT, move);
  for (int probe = 0; probe < 2; ++probe) {
    const aai::TTEntry* e = tt.Probe(lineOnly);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetBound(), aai::BOUND_UPPER);
    EXPECT_TRUE(e->LineOnly());
  }
  tt.NewSearch();
  const aai::TTEntry* e = tt.Probe(lineOnly);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetBound(), aai::BOUND_NONE);
  EXPECT_FALSE(e->LineOnly());
  EXPECT_EQ(e->move, move);
  EXPECT_EQ(e->eval, 31);
  e = tt.Probe(plain);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetBound(), aai::BOUND_EXACT);
  EXPECT_EQ(e->score, 40);
}

}  // namespace
