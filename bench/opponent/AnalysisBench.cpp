// Time to analyse a 40-move game (81 positions) with the native engine at the runner's node
// budget per position: the first 80 plies of the first long game of the shipped game collection.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "opponent/ChessAiPlugin.h"
#include "opponent/GameAnalysisRunner.h"
#include "rules/Pgn.h"

namespace chess {
namespace {

std::vector<std::uint16_t> FortyMoveGame() {
    std::ifstream in(std::filesystem::path(CHESS_DATA_DIR) / "Opening" / "OpeningGames.csv");
    for (std::string line; std::getline(in, line);) {
        const PgnReadResult read = ReadPgn(line);
        if (read.game && read.game->moves.size() >= 80)
            return {read.game->moves.begin(), read.game->moves.begin() + 80};
    }
    return {};
}

void BM_AnalyseFortyMoveGame(benchmark::State& state) {
    ChessAiPlugin plugin(
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "libandroid-ai.so").string());
    const std::vector<std::uint16_t> moves = FortyMoveGame();
    if (moves.size() != 80) {
        state.SkipWithError("no game of 40 moves in the game collection");
        return;
    }
    const auto nodes = static_cast<std::uint64_t>(state.range(0));
    // The engine searches on its own thread: the process's processor time is the one-core cost.
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
        GameAnalysisRunner runner(plugin, nodes);
        runner.Start(moves);
        while (!runner.GetProgress().finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!runner.GetProgress().error.empty()) state.SkipWithError("analysis failed");
    }
    state.counters["process_cpu_s"] =
        static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    state.counters["positions"] = 81;
    state.counters["nodes_per_position"] = static_cast<double>(nodes);
}
BENCHMARK(BM_AnalyseFortyMoveGame)
    ->Arg(static_cast<long>(GameAnalysisRunner::NODES_PER_POSITION))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace chess
