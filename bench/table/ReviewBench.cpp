// Opening the review of a long game: the log of every move laid out, the strip and the board set
// up, for games of 2,000 to 20,000 half-moves (knights going back and forth, which the replay
// takes as it takes any legal moves). The time should grow with the length, not its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "platform/App.h"
#include "platform/Automation.h"
#include "platform/Log.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "table/GameReviewScene.h"

namespace {

using namespace chess;

std::string ShuffledKnights(int plies) {
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    Position position;
    MoveGenerator generator;
    std::vector<std::uint16_t> moves;
    for (int n = 0; n < plies; ++n) {
        for (const std::uint16_t move :
             generator.GenerateLegalMoves(position, position.ColorToMove())) {
            if (Move::ToCoordinateText(move) == cycle[n % 4]) {
                moves.push_back(move);
                break;
            }
        }
        position.MakeMove(moves.back());
    }
    return WriteMoves(moves);
}

// A headless app with the review screen registered; null (and the benchmark skipped) when it
// cannot start.
std::unique_ptr<platform::App> ReviewApp(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "bench-table";
    platform::AppConfig config;
    config.headless = true;
    config.audio = false;
    config.logFileName.clear();
    config.folders.privateData = home / "data";
    config.folders.cache = home / "cache";
    auto app = std::make_unique<platform::App>(config);
    if (!app->Ok()) {
        state.SkipWithError(app->Error().c_str());
        return nullptr;
    }
    RegisterGameReviewScene(*app);
    return app;
}

ChessGameData LongGame(int plies) {
    ChessGameData game;
    // Built as strings: GCC 12 warns falsely about overlap when a literal is assigned here.
    game.AiStrength = std::string("1");
    game.isHumanWhite = true;
    game.initialTime = 600;
    game.moves = ShuffledKnights(plies);
    game.gameResult = std::string("1/2-1/2");
    game.gameResultCode = std::string("Repetition");
    game.gameTitle = std::string("Long");
    return game;
}

void ReviewOfALongGameOpens(benchmark::State& state) {
    platform::SetLogListener([](std::string_view) {});
    const auto app = ReviewApp(state);
    if (!app) return;
    const ChessGameData game = LongGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ChessGameDataManager::Instance().chessGameData = game;
        app->LoadScene("GameReviewScene");
        app->Step();
    }
    // The last move's text is in the log: the whole game was laid out.
    const std::string last = "LogRow" + std::to_string(state.range(0) / 2) + " Black";
    if (platform::Automation(*app).ReadText(last).value_or("") != "Nf6g8")
        state.SkipWithError(("no " + last + " in the log").c_str());
    state.counters["plies"] = static_cast<double>(state.range(0));
    platform::SetLogListener({});
}

// One frame of that review after a step forward: what the player waits for at each step.
void StepInTheReviewOfALongGame(benchmark::State& state) {
    platform::SetLogListener([](std::string_view) {});
    const auto app = ReviewApp(state);
    if (!app) return;
    ChessGameDataManager::Instance().chessGameData = LongGame(static_cast<int>(state.range(0)));
    app->LoadScene("GameReviewScene");
    app->Step();
    platform::Automation automation(*app);
    for (auto _ : state) {
        automation.TapNode("btnNext");
        app->Step();
    }
    platform::SetLogListener({});
}

BENCHMARK(StepInTheReviewOfALongGame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK(ReviewOfALongGameOpens)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
