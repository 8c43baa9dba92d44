/*
 * Measures the chess engine's search on five fixed positions in two ways: the speed and heap use
 * of a search to a given depth, and the depth reached in a given time. Both benchmarks first
 * redirect the application folders to a temporary one, then load a position picked by its index
 * and run the search in the timed loop. Node counts come from the engine's own counter, allocation
 * counts from the difference between two readings of the program-wide allocation counter.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "CountingAllocator.h"
#include "opponent/ChessEngine.h"
#include "rules/AppFolders.h"
#include "rules/FEN.h"

namespace chess {
namespace {

const char* const kPositions[] = {
    // opening
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    // middle game
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    // tactical
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    // end game
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    // promotion race
    "8/5k2/8/1P6/8/6p1/2K5/8 w - - 0 1",
};
// Run labels, matched to kPositions by index; a position added, removed or moved there needs the
// same change here and in the argument ranges of both registrations.
const char* const kNames[] = {"opening", "middlegame", "tactical", "endgame", "promotion"};

// Called before an engine is created. The flag makes repeated calls cheap, as the library enters a
// benchmark function several times; the read-only data folder is kept as it was.
void UseTemporaryFolders() {
    static bool done = false;
    if (done) return;
    done = true;
    auto root = std::filesystem::temp_directory_path() / "chess-bench-opponent";
    std::filesystem::create_directories(root);
    SetAppFolders(AppFolders{root, GetAppFolders().readOnlyData, root});
}

// Nodes per second of one root iteration at a fixed depth, and heap allocations per node.
void BM_CalculateBestMove(benchmark::State& state) {
    UseTemporaryFolders();
    const int position = static_cast<int>(state.range(0));
    const auto depth = static_cast<std::uint8_t>(state.range(1));
    auto engine = std::make_unique<ChessEngine>();
    engine->LoadFEN(FEN(kPositions[position]));
    engine->CalculateBestMove(depth);  // warm-up: the position's stacks reach their size
    std::int64_t nodes = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Reset for each search, so that the sum below adds only this iteration's nodes and leaves
        // out the warm-up.
        engine->nodes = 0;
        std::uint64_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(engine->CalculateBestMove(depth));
        allocations += bench::AllocationCount() - before;
        nodes += engine->nodes;
    }
    state.SetLabel(kNames[position]);
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    // The divisor falls back to 1 when no nodes were counted, which avoids dividing by zero.
    state.counters["allocs_per_node"] =
        static_cast<double>(allocations) / static_cast<double>(nodes > 0 ? nodes : 1);
    state.counters["allocs_per_search"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
// Five positions at two depths make ten runs, each repeated for at least a second.
BENCHMARK(BM_CalculateBestMove)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {4, 5}})
    ->ArgNames({"position", "depth"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The deepest iteration completed in one second of iterative deepening.
void BM_DepthInOneSecond(benchmark::State& state) {
    UseTemporaryFolders();
    const int position = static_cast<int>(state.range(0));
    std::size_t depth = 0;
    std::int64_t nodes = 0;
    for (auto _ : state) {
        // A fresh engine each time, so nothing learned in an earlier search helps this one; its
        // construction and the FEN loading fall inside the measured time.
        ChessEngine engine;
        engine.LoadFEN(FEN(kPositions[position]));
        // The float argument asks for a time limit in seconds, where the benchmark above passes an
        // integer depth.
        engine.CalculateBestMove(1.0f);
        // Depth is read as the number of entries in generatedMoves after the search. It is
        // assigned, not summed, so the counters describe the last iteration.
        depth = engine.generatedMoves.size();
        nodes = engine.nodes;
    }
    state.SetLabel(kNames[position]);
    state.counters["depth"] = static_cast<double>(depth);
    state.counters["nodes"] = static_cast<double>(nodes);
}
// The search fills a fixed time by itself, so repeating it to get a steadier duration would add
// nothing; one iteration per position is enough.
BENCHMARK(BM_DepthInOneSecond)
    ->DenseRange(0, 4)
    ->ArgName("position")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chess
