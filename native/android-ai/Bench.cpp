/*
 * Runs each position of a fixed list through the search twice, under two sets of options, and adds
 * up the nodes visited and the time taken. The caller's stop flag is handed to each search and
 * also read between searches, which is how a run cut short ends up marked incomplete.
 */
#include "Bench.h"

#include <chrono>

#include "Search.h"
#include "UciEngine.h"

namespace aai {

const char* const BENCH_POSITIONS[20] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1QBPPP/R3KB1R b KQ - 4 9",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB1QBPPP/2R2RK1 w - - 0 12",
    "r2qr1k1/1b1nbppp/p2ppn2/1p6/3NP3/P1N1BP2/1PPQB1PP/2KR3R w - - 2 13",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3NP3/2N1B3/PPPQ1PPP/2KR1B1R w - - 0 11",
    "3r1rk1/pp3ppp/2n1b3/2q1p3/4P3/1BP2Q2/P4PPP/R1B2RK1 b - - 3 18",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/8/2p5/8/B2KP3/8 w - - 0 1",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/1r6 w - - 0 40",
    "4r1k1/5ppp/8/3Q4/8/1q6/5PPP/4R1K1 w - - 0 30",
    "8/8/1p1k4/p2p4/P2P4/1P2K3/8/8 w - - 0 50",
    "r5k1/5ppp/1p6/p1p5/2P5/1P4P1/P4P1P/3R2K1 w - - 0 25",
    "2kr3r/ppp2ppp/2n5/2b1q3/4P1n1/2NP4/PPP1BPPP/R1BQ1RK1 w - - 0 12",
};

BenchResult RunBench(int depth, int hashMb, const std::atomic<bool>& stop,
                     const std::function<void(const std::string&)>& out) {
  const auto begin = std::chrono::steady_clock::now();
  TranspositionTable tt;
  tt.Resize(size_t(hashMb));
  std::atomic<bool> ponder{false};
  SearchLimits limits;
  limits.depth = depth;
  SearchOptions full;  // full strength, one line of play
  SearchOptions levels;
  levels.multiPV = 10;
  levels.skillLevel = 19;
  levels.skillMaxError = DefaultSkillMaxError(19);
  levels.skillProbability = DefaultSkillProbability(19);
  // A fixed seed, so that whatever the search draws from it repeats from run to run.
  levels.seed = 1;
  BenchResult result;
  result.complete = true;
  int index = 0;
  for (const char* fen : BENCH_POSITIONS) {
    ++index;
    for (const SearchOptions* options : {&full, &levels}) {
      // The break leaves only the inner loop; while stop stays set, each remaining position ends
      // here too, without a search.
      if (stop.load()) {
        result.complete = false;
        break;
      }
      Position pos;
      pos.SetFen(fen);
      // One table serves all the searches; entries left by the previous one would change which
      // nodes this one visits.
      tt.Clear();
      Search search(tt);
      const SearchResult r = search.Run(pos, limits, *options, stop, ponder, [](const std::string&) {});
      result.nodes += r.nodes;
      out("info string bench position " + std::to_string(index) + " multipv " + std::to_string(options->multiPV) +
          " nodes " + std::to_string(r.nodes) + " bestmove " + pos.MoveToUci(r.bestMove));
    }
  }
  // Catches a stop raised during the very last search, after which the check in the loop is not
  // reached again.
  if (stop.load()) result.complete = false;
  // The clock started before the table was allocated, so the time covers that and the clearing
  // too.
  result.milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  return result;
}

}  // namespace aai
