// How quickly each strength as a UCI engine answers "stop" after "go infinite": the time of one
// go infinite + stop pair (a legal bestmove each), from the start position after 1.e4.
#include <benchmark/benchmark.h>

#include <string>

#include "LevelEngine.h"

namespace {

void GoInfiniteThenStop(benchmark::State& state) {
    const chess::StrengthLevel& level = *chess::StrengthAt(static_cast<int>(state.range(0)));
    int answers = 0;
    chess::LevelEngine engine(
        level, [&answers](const std::string& line) { answers += line.rfind("bestmove ", 0) == 0; });
    engine.Handle("position startpos moves e2e4");
    for (auto _ : state) {
        engine.Handle("go infinite");
        engine.Handle("stop");
    }
    engine.Handle("isready");
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a stop went unanswered");
    state.SetLabel(std::string(level.name));
}

BENCHMARK(GoInfiniteThenStop)
    ->ArgName("level")
    ->DenseRange(0, chess::STRENGTH_COUNT - 1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
