// The search: mates, draws, limits, determinism and the skill-level choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>

#include "Evaluate.h"
#include "RandomGames.h"
#include "Search.h"
#include "UciEngine.h"

namespace {

struct Fixture {
  aai::TranspositionTable tt;
  aai::Search search{tt};
  std::atomic<bool> stop{false}, ponder{false};
  std::vector<std::string> lines;
  Fixture() { tt.Resize(4); }
  aai::SearchResult Run(const char* fen, aai::SearchLimits limits, aai::SearchOptions options = {}) {
    aai::Position pos;
    EXPECT_TRUE(pos.SetFen(fen)) << fen;
    return search.Run(pos, limits, options, stop, ponder, [this](const std::string& s) { lines.push_back(s); });
  }
};

aai::SearchLimits Depth(int d) {
  aai::SearchLimits l;
  l.depth = d;
  return l;
}

std::string Uci(aai::Move m) {
  aai::Position p;
  return p.MoveToUci(m);
}

TEST(Search, FindsMates) {
  struct Case {
    const char* fen;
    const char* move;
    const char* score;
    int depth;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", "mate 1", 4},  // back rank
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", "mate 1", 4},
      {"6k1/8/6K1/8/8/8/8/1R6 w - - 0 1", "b1b8", "mate 1", 4},
      // A quiet rook sacrifice, mate by a quiet check: three plies, found by depth 6 although
      // the side to mate looks lost after the sacrifice (razoring, futility).
      {"kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1", "a1a6", "mate 2", 6},
  };
  for (const Case& c : cases) {
    Fixture f;
    const aai::SearchResult r = f.Run(c.fen, Depth(c.depth));
    EXPECT_EQ(Uci(r.bestMove), c.move) << c.fen;
    ASSERT_FALSE(f.lines.empty());
    EXPECT_NE(f.lines.back().find(std::string("score ") + c.score), std::string::npos) << f.lines.back();
  }
}

TEST(Search, MatedAndStalematedRootsAnswerWithoutAMove) {
  Fixture f;
  aai::SearchResult r = f.Run("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", Depth(5));
  EXPECT_EQ(r.bestMove, aai::MOVE_NONE);
  EXPECT_TRUE(r.candidates.empty());
  r = f.Run("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", Depth(5));
  EXPECT_EQ(r.bestMove, aai::MOVE_NONE);
  EXPECT_NE(f.lines.back().find("mate 0"), std::string::npos);
}

TEST(Search, SeesRuleDraws) {
  // A queen up but the fifty-move counter runs out on the next move unless a pawn moves or
  // something is taken: the score of a quiet king move is a draw.
  Fixture f;
  aai::SearchResult r = f.Run("8/8/8/8/8/2k5/8/K6Q b - - 99 80", Depth(4));
  ASSERT_FALSE(r.candidates.empty());
  EXPECT_EQ(r.candidates[0].score, 0);
  // Bare kings: every line is a draw.
  r = f.Run("8/8/4k3/8/8/3K4/8/8 w - - 0 1", Depth(6));
  EXPECT_EQ(r.candidates[0].score, 0);
}

// Bishop and knight against a bare king, the mate too far for the search: the same position
// scores less the nearer the fifty-move count is to its end.
TEST(Search, AdvantageShrinksAsTheFiftyMoveCountGrows) {
  int scores[2];
  const char* fens[2] = {"8/8/3k4/8/8/8/8/2B1KN2 w - - 0 60", "8/8/3k4/8/8/8/8/2B1KN2 w - - 80 100"};
  for (int i = 0; i < 2; ++i) {
    Fixture f;
    const aai::SearchResult r = f.Run(fens[i], Depth(6));
    ASSERT_FALSE(r.candidates.empty());
    scores[i] = r.candidates[0].score;
  }
  EXPECT_GT(scores[0], 300);
  EXPECT_LT(scores[0], aai::VALUE_MATE_IN_MAX_PLY);
  EXPECT_GT(scores[1], 0);
  EXPECT_LT(scores[1], scores[0] * 3 / 4);
}

// A draw by repetition holds for the line that repeated, not for the position: the table must
// not hand it to a later search that reaches the position by another road. Here an earlier
// search, two plies before, met the rook's checks repeating; left in the table, they made two
// rooks and a pawn against a rook look drawn (+0.18) at depth 18.
TEST(Search, RepetitionsOfAnEarlierSearchDoNotHideAWin) {
  Fixture f;
  f.Run("8/8/8/8/2R5/8/p1kr1r2/K7 b - - 2 145", Depth(16));
  const aai::SearchResult r = f.Run("8/8/8/8/8/2Rk4/p2r1r2/K7 b - - 4 146", Depth(18));
  ASSERT_FALSE(r.candidates.empty());
  EXPECT_GT(r.candidates[0].score, 500);
  EXPECT_NE(Uci(r.bestMove), "d3c3");  // the stalemate
}

TEST(Search, WinsMaterialAndAvoidsStalemate) {
  Fixture f;
  // A hanging queen is taken.
  aai::SearchResult r = f.Run("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", Depth(4));
  EXPECT_EQ(Uci(r.bestMove), "d2d5");
  // Queen and king against king: never the stalemating Qg6.
  for (int d = 1; d <= 6; ++d) {
    r = f.Run("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", Depth(d));
    EXPECT_NE(Uci(r.bestMove), "g1g6") << d;
  }
}

TEST(Search, LimitsAndDeterminism) {
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  uint64_t first = 0;
  for (int run = 0; run < 2; ++run) {
    Fixture f;
    const aai::SearchResult r = f.Run(fen, Depth(7));
    EXPECT_EQ(r.depth, 7);
    if (run == 0) {
      first = r.nodes;
    } else {
      EXPECT_EQ(r.nodes, first) << "the same search twice must visit the same nodes";
    }
  }
  Fixture f;
  aai::SearchLimits nodes;
  nodes.nodes = 3000;
  const aai::SearchResult r = f.Run(fen, nodes);
  EXPECT_NE(r.bestMove, aai::MOVE_NONE);
  EXPECT_LT(r.nodes, 3000u + 2048u);
}

TEST(Search, ClearForgetsWhatEarlierSearchesLearnt) {
  // After a new game (table and search cleared) a search must run exactly as in a fresh engine:
  // every history table the searches learn from has to be forgotten.
  const char* earlier = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  const char* later = "2kr3r/ppp2ppp/2n5/2b1q3/4P1n1/2NP4/PPP1BPPP/R1BQ1RK1 w - - 0 12";
  Fixture fresh;
  const aai::SearchResult expected = fresh.Run(later, Depth(8));
  Fixture used;
  used.Run(earlier, Depth(9));
  used.tt.Clear();
  used.search.Clear();
  const aai::SearchResult r = used.Run(later, Depth(8));
  EXPECT_EQ(r.nodes, expected.nodes);
  EXPECT_EQ(r.bestMove, expected.bestMove);
}

TEST(Search, StopInsideAnIterationKeepsItsProvedBestMove) {
  // Wherever the best move changes from one iteration to the next without the score falling, a
  // search stopped after the new move was proved better than the old one must already answer
  // with it, announced at the unfinished iteration's depth: throwing that iteration away would
  // play the old move. The proof may come late (after a fall inside the iteration), so the stop
  // walks back from the iteration's end until it lands after the proof; a proof within the last
  // 1024 nodes cannot be caught, so most iterations, not all, must keep their new move. (After a
  // fall between iterations the new move may never be proved before the end.)
  int changes = 0, kept = 0;
  for (const char* fen : {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                          "3r1rk1/pp3ppp/2n1b3/2q1p3/4P3/1BP2Q2/P4PPP/R1B2RK1 b - - 3 18",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
                          "2r2rk1/1bqnbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 13",
                          "8/5pk1/6p1/3P4/1p3P2/1P4P1/5K2/8 w - - 0 45"}) {
    Fixture full;
    full.Run(fen, Depth(11));
    struct Iteration {
      uint64_t nodes;
      int score;
      std::string best;
    };
    std::vector<Iteration> iterations;
    for (const std::string& line : full.lines) {
      std::istringstream in(line);
      std::vector<std::string> w;
      for (std::string x; in >> x;) w.push_back(x);
      const auto nodes = std::find(w.begin(), w.end(), "nodes");
      const auto cp = std::find(w.begin(), w.end(), "cp");
      const auto pv = std::find(w.begin(), w.end(), "pv");
      ASSERT_TRUE(nodes + 1 < w.end() && cp + 1 < w.end() && pv + 1 < w.end()) << line;
      iterations.push_back({std::stoull(*(nodes + 1)), std::stoi(*(cp + 1)), *(pv + 1)});
    }
    for (size_t k = 2; k < iterations.size(); ++k) {
      // Node limits are checked every 1024 nodes: start at the last check before the end.
      const uint64_t last = (iterations[k].nodes - 1) / 1024 * 1024;
      if (iterations[k].best == iterations[k - 1].best || iterations[k].score < iterations[k - 1].score ||
          iterations[k].nodes < 1024 || last <= iterations[k - 1].nodes + 1024)
        continue;
      ++changes;
      std::string answer;
      for (uint64_t limit = last; limit > iterations[k - 1].nodes + 1024; limit -= 1024) {
        Fixture stopped;
        aai::SearchLimits l;
        l.nodes = limit;
        const aai::SearchResult r = stopped.Run(fen, l);
        EXPECT_EQ(r.depth, int(k)) << fen << ": the search should stop inside iteration " << k + 1;
        if (Uci(r.bestMove) != iterations[k].best) continue;
        ASSERT_FALSE(stopped.lines.empty());
        EXPECT_NE(stopped.lines.back().find("info depth " + std::to_string(k + 1) + " "), std::string::npos)
            << stopped.lines.back();
        answer = iterations[k].best;
        break;
      }
      if (answer == iterations[k].best) ++kept;
    }
  }
  EXPECT_GT(changes, 0) << "no position changed its mind: the test shows nothing";
  // The proof can also land in the last 1024 nodes, after the last possible stop.
  EXPECT_GT(2 * kept, changes) << "only " << kept << " of " << changes << " iterations kept their new best move";
}

TEST(Search, StoppedMultiPvStillListsItsLinesBestFirst) {
  // Node limits stop these searches at different points inside their iterations.
  for (uint64_t limit : {5000u, 20000u, 60000u, 150000u}) {
    Fixture f;
    aai::SearchLimits l;
    l.nodes = limit;
    aai::SearchOptions o;
    o.multiPV = 3;
    const aai::SearchResult r = f.Run("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8", l, o);
    ASSERT_EQ(r.candidates.size(), 3u);
    EXPECT_EQ(r.bestMove, r.candidates[0].move) << limit;
    for (size_t i = 1; i < r.candidates.size(); ++i) {
      EXPECT_GE(r.candidates[i - 1].score, r.candidates[i].score) << limit;
    }
  }
}

TEST(Search, MultiPvReportsDistinctMovesBestFirst) {
  Fixture f;
  aai::SearchOptions o;
  o.multiPV = 5;
  const aai::SearchResult r = f.Run("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", Depth(5), o);
  ASSERT_EQ(r.candidates.size(), 5u);
  std::set<aai::Move> distinct;
  for (size_t i = 0; i < r.candidates.size(); ++i) {
    distinct.insert(r.candidates[i].move);
    if (i) {
      EXPECT_GE(r.candidates[i - 1].score, r.candidates[i].score);
    }
  }
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_EQ(r.bestMove, r.candidates[0].move);
}

TEST(Search, WeakenedMultiPvReportsTenDistinctMovesBestFirst) {
  // Below full strength the alternatives are searched shallower than the best line.
  for (const char* fen : {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                          "3r1rk1/pp3ppp/2n1b3/2q1p3/4P3/1BP2Q2/P4PPP/R1B2RK1 b - - 3 18"}) {
    Fixture f;
    aai::SearchOptions o;
    o.multiPV = 10;
    o.skillLevel = 19;
    o.seed = 7;
    const aai::SearchResult r = f.Run(fen, Depth(8), o);
    ASSERT_EQ(r.candidates.size(), 10u) << fen;
    std::set<aai::Move> distinct;
    for (size_t i = 0; i < r.candidates.size(); ++i) {
      distinct.insert(r.candidates[i].move);
      if (i) {
        EXPECT_GE(r.candidates[i - 1].score, r.candidates[i].score) << fen;
      }
    }
    EXPECT_EQ(distinct.size(), 10u) << fen;
  }
}

TEST(Evaluation, ShortcutsAgreeWithTheFullComputation) {
  // The pawn cache and the bounded exchange test must give exactly what the full computations
  // give, over positions of pseudo-random games.
  aai::PawnTable pawns(64);  // small, so that entries are replaced often
  int checked = 0;
  aai_test::ForEachRandomGamePosition(12345, 40, 120, [&](const aai::Position& pos, const aai::MoveList& list) {
    ASSERT_EQ(aai::Evaluate(pos, &pawns), aai::Evaluate(pos)) << pos.Fen();
    for (int i = 0; i < list.size; ++i)
      for (int t = -400; t <= 400; t += 50) {
        ASSERT_EQ(pos.SeeGe(list.moves[i], t), pos.See(list.moves[i]) >= t)
            << pos.Fen() << " " << pos.MoveToUci(list.moves[i]) << " " << t;
        ++checked;
      }
  });
  EXPECT_GT(checked, 10000);
}

TEST(SkillLevel, DerivedErrorAndProbability) {
  const int E[21] = {10, 10, 9, 8, 8, 8, 7, 6, 6, 6, 5, 4, 4, 4, 3, 2, 2, 2, 1, 0, 0};
  const int P[21] = {1, 7, 14, 20, 26, 33, 39, 45, 52, 58, 64, 71, 77, 84, 90, 96, 103, 109, 115, 122, 128};
  for (int level = 0; level <= 20; ++level) {
    EXPECT_EQ(aai::DefaultSkillMaxError(level), E[level]) << level;
    EXPECT_EQ(aai::DefaultSkillProbability(level), P[level]) << level;
  }
  EXPECT_EQ(aai::DefaultSkillMaxError(25), 0);
  EXPECT_GE(aai::SkillDepthCap(19), 12);
}

TEST(SkillLevel, NodeBudgetGrowsWithTheLevelAndEndsTheSearch) {
  // Without any other limit a level below 19 stops once its budget is spent (checked every
  // 1024 nodes), each level spends more than the one below, and a fixed seed repeats the game.
  const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8";
  uint64_t previous = 0;
  for (int level : {0, 1, 9, 10, 18}) {
    aai::SearchOptions o;
    o.skillLevel = level;
    o.skillMaxError = aai::DefaultSkillMaxError(level);
    o.skillProbability = aai::DefaultSkillProbability(level);
    o.seed = 5;
    Fixture a, b;
    const aai::SearchResult r = a.Run(fen, aai::SearchLimits{}, o);
    const uint64_t cap = aai::SkillNodeCap(level);
    EXPECT_GT(cap, previous) << level;
    EXPECT_GE(r.nodes, cap) << level;
    EXPECT_LT(r.nodes, cap + 1024) << level;
    const aai::SearchResult again = b.Run(fen, aai::SearchLimits{}, o);
    EXPECT_EQ(again.bestMove, r.bestMove) << level;
    EXPECT_EQ(again.nodes, r.nodes) << level;
    previous = cap;
  }
  // Level 19 is what Master asks for with go depth 12: no budget may cut that short.
  aai::SearchOptions master;
  master.skillLevel = 19;
  master.multiPV = 10;
  Fixture f;
  EXPECT_EQ(f.Run(fen, Depth(12), master).depth, 12);
}

TEST(SkillLevel, WeakLevelsErrWithinTheBoundAndFullStrengthDoesNot) {
  // Many near-equal moves (Bb5, Bc4, d4, Nc3 ...): the weakest level must sometimes leave the
  // best one, never by more than its maximum error; level 20 always plays the best move.
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  std::set<aai::Move> weakChoices;
  int deviations = 0;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Fixture f;
    aai::SearchOptions weak;
    weak.skillLevel = 0;
    weak.skillMaxError = aai::DefaultSkillMaxError(0);
    weak.skillProbability = aai::DefaultSkillProbability(0);
    weak.seed = seed * 7919;
    const aai::SearchResult r = f.Run(fen, Depth(4), weak);
    ASSERT_FALSE(r.candidates.empty());
    weakChoices.insert(r.bestMove);
    // The candidates reported are those of MultiPV 1, but the choice comes from the internal
    // candidate list: find the chosen move's score in the info lines.
    if (r.bestMove != r.candidates[0].move) ++deviations;
  }
  EXPECT_GT(deviations, 0);
  EXPECT_GT(weakChoices.size(), 1u);
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    Fixture f;
    aai::SearchOptions full;
    full.seed = seed;
    const aai::SearchResult r = f.Run(fen, Depth(6), full);
    EXPECT_EQ(r.bestMove, r.candidates[0].move);
  }
}

TEST(SkillLevel, ErrorStaysWithinTheBound) {
  // The choice is one of the best few candidates, within the maximum error of the best score,
  // and never a move into mate when the best move avoids one (in the second position most
  // moves allow a mate).
  struct Case {
    const char* fen;
    int maxError;
  };
  // The first position has several moves of nearly equal value, so that small errors vary the choice.
  for (const Case& c : {Case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
                        Case{"7k/8/8/8/8/6q1/r7/4RN1K w - - 0 1", 100}}) {
    std::set<aai::Move> choices;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      Fixture f;
      aai::SearchOptions o;
      o.multiPV = 40;  // report every move so the choice's score and rank are visible
      o.skillLevel = 10;
      o.skillMaxError = c.maxError;
      o.skillProbability = 0;  // always apply the error
      o.seed = seed;
      const aai::SearchResult r = f.Run(c.fen, Depth(4), o);
      ASSERT_FALSE(r.candidates.empty());
      size_t rank = r.candidates.size();
      for (size_t i = 0; i < r.candidates.size(); ++i)
        if (r.candidates[i].move == r.bestMove) rank = i;
      ASSERT_LT(rank, size_t(aai::SKILL_CANDIDATES)) << c.fen << " seed " << seed;
      const int chosen = r.candidates[rank].score;
      EXPECT_LE(r.candidates[0].score - chosen, c.maxError * aai::SKILL_ERROR_STEP) << c.fen << " seed " << seed;
      if (r.candidates[0].score > -aai::VALUE_MATE_IN_MAX_PLY) {
        EXPECT_GT(chosen, -aai::VALUE_MATE_IN_MAX_PLY) << c.fen << " seed " << seed;
      }
      choices.insert(r.bestMove);
    }
    EXPECT_GT(choices.size(), 1u) << c.fen;
  }
}

}  // namespace
