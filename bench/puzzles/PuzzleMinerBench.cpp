// Mining speed and solution quality of the puzzle miner. Each search is single-threaded, so the
// rates are per core. Run niced on a shared machine:
//
//   nice -n 10 build/bin/bench_puzzles --benchmark_filter=Mine
//   nice -n 10 build/bin/bench_puzzles --benchmark_filter=Confirm   (about 1.7 s a puzzle)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "SelfPlayMiner.h"
#include "SolutionCheck.h"
#include "UciAnalyser.h"

namespace {

std::string EnginePath() {
    // The benchmark and the engine are built side by side.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "android-ai-uci")
        .string();
}

// Puzzles per minute: a run planned for a 500-puzzle batch, stopped after `range(0)` puzzles.
void BM_MineSelfPlay(benchmark::State& state) {
    miner::UciAnalyser engine, rater;
    std::string error;
    if (!engine.Start(EnginePath(), error) || !rater.Start(EnginePath(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    miner::OpeningStarts openings;
    if (!openings.Load(CHESS_DATA_DIR "/Opening/OpeningGames.csv", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int wanted = static_cast<int>(state.range(0));
    int mined = 0;
    std::uint64_t seed = 1000;
    miner::MiningStats stats;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int found = 0;
        miner::MineSelfPlay(
            engine, rater, miner::Budgets{}, openings, seed++, 500,
            [&](const miner::MinedPuzzle&, const miner::MiningStats&) { return ++found < wanted; },
            stats);
        mined += found;
    }
    // Wall time: the engine child process does the searching, so the benchmark's own CPU time
    // says nothing. On a shared machine this is below the rate per core.
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    state.counters["puzzles_per_minute"] = mined / minutes;
    state.counters["games_per_puzzle"] = double(stats.games) / std::max(1, mined);
    state.counters["candidates_per_puzzle"] = double(stats.candidates) / std::max(1, mined);
}
BENCHMARK(BM_MineSelfPlay)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The share of the shipped batch's first `range(0)` puzzles whose every solver move the engine
// at full strength plays after 1 s on that position.
void BM_ConfirmShippedAtOneSecond(benchmark::State& state) {
    miner::UciAnalyser engine;
    std::string error;
    if (!engine.Start(EnginePath(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto lines = miner::ReadBatchFile(CHESS_DATA_DIR "/Puzzles/Batch1.json")
                     .value_or(std::vector<miner::CheckedLine>{});
    if (lines.size() > static_cast<size_t>(state.range(0)))
        lines.resize(static_cast<size_t>(state.range(0)));
    int confirmed = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            engine.NewGame();
            confirmed += miner::EngineConfirms(engine, line, 1000) ? 1 : 0;
        }
    }
    state.counters["puzzles"] = static_cast<double>(lines.size());
    state.counters["confirmed_share"] =
        lines.empty() ? 0.0 : double(confirmed) / double(lines.size());
}
BENCHMARK(BM_ConfirmShippedAtOneSecond)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
