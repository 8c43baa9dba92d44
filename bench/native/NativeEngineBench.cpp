// Speed of the native engine. Perft reports leaf nodes per second; the depth-12 benchmarks search
// the twenty bench positions at Skill Level 19 (as Hard and Master ask for them), once with one
// principal variation and once with the ten the bridge asks for, and report the median and
// slowest time per position and the nodes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "Bench.h"
#include "MoveGen.h"
#include "Search.h"
#include "UciEngine.h"

namespace {

// The FEN is parsed once, outside the timed loop. The leaves of all iterations are added up
// because a kIsRate counter divides the total by the whole measured time, not by that of one
// iteration.
void Perft(benchmark::State& state, const char* fen, int depth) {
  aai::Position pos;
  pos.SetFen(fen);
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves += aai::Perft(pos, depth);
  }
  state.counters["leaves/s"] = benchmark::Counter(double(leaves), benchmark::Counter::kIsRate);
}

// The iteration count is fixed, so the library does not choose one itself and each run does the
// same amount of work.
BENCHMARK_CAPTURE(Perft, StartDepth6, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Perft, KiwipeteDepth5, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void GoDepth12Skill19(benchmark::State& state) {
  const int multiPV = int(state.range(0));
  aai::TranspositionTable tt;
  tt.Resize(16);
  aai::Search search(tt);
  std::atomic<bool> stop{false}, ponder{false};
  aai::SearchOptions options;
  options.multiPV = multiPV;
  options.skillLevel = 19;
  options.skillMaxError = aai::DefaultSkillMaxError(19);
  options.skillProbability = aai::DefaultSkillProbability(19);
  options.seed = 1;
  aai::SearchLimits limits;
  limits.depth = 12;
  std::vector<double> ms;
  uint64_t nodes = 0;
  double seconds = 0;
  for (auto _ : state) {
    for (const char* fen : aai::BENCH_POSITIONS) {
      aai::Position pos;
      pos.SetFen(fen);
      tt.Clear();
      search.Clear();
      const auto a = std::chrono::steady_clock::now();
      const aai::SearchResult r = search.Run(pos, limits, options, stop, ponder, [](const std::string&) {});
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
      benchmark::DoNotOptimize(r.bestMove);
      ms.push_back(t * 1000);
      nodes += r.nodes;
      seconds += t;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  state.counters["nps"] = double(nodes) / seconds;
}

// One iteration already covers all twenty positions. The two Arg values become state.range(0) and
// give two separate result lines.
BENCHMARK(GoDepth12Skill19)->ArgName("multipv")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
