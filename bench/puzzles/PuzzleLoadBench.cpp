// Opening the puzzle screen and counting the puzzles left when a stored batch is 500 long lines
// that do not play (about 5.6 MB), with a good batch beside it; reading a rated pool of 2,000:
//
//   build/bin/bench_puzzle_load
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzleLoader.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleProgress.h"
#include "rules/AppFolders.h"

namespace chess {
namespace {

// 500 lines of 1,600 knight moves that end on a move that is not legal; `tag` makes the text
// differ from the one stored before.
std::string LongUnplayableBatch(int tag) {
    nlohmann::json moves = nlohmann::json::array();
    for (int i = 0; i < 400; ++i)
        for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) moves.push_back(move);
    moves.push_back("e2e5");
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 500; ++i) {
        list.push_back({{"puzzleid", std::to_string(tag) + "-" + std::to_string(i)},
                        {"fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
                        {"rating", 1500},
                        {"moves", moves}});
    }
    return nlohmann::json{{"puzzles", list}}.dump();
}

std::string GoodBatch() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        list.push_back({{"fen", "8/P7/8/8/8/8/k7/4K3 b - - 0 1"},
                        {"rating", 900},
                        {"moves", {"a2b3", "a7a8q"}}});
    }
    return nlohmann::json{{"puzzles", list}}.dump();
}

// A fresh private data folder for one benchmark.
class Folder {
public:
    Folder() {
        path_ = std::filesystem::temp_directory_path() /
                ("chess-bench-puzzles-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        AppFolders folders = GetAppFolders();
        folders.privateData = path_;
        SetAppFolders(folders);
        CloseSettingsStore();
    }
    ~Folder() {
        CloseSettingsStore();
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

void PutInPlay(const std::string& batch1) {
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, batch1);
    GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR2, GoodBatch());
    SaveManager::INDEX_PUZZLE(0);
    SaveManager::COUNTER_PUZZLE(0);
}

// One parse of the long batch.
void BM_ReadLongBatchOnce(benchmark::State& state) {
    const std::string body = LongUnplayableBatch(0);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPuzzleBatch(body));
    state.counters["megabytes"] = static_cast<double>(body.size()) / 1e6;
}
BENCHMARK(BM_ReadLongBatchOnce)->Unit(benchmark::kMillisecond);

// The puzzle screen opening on a batch stored just now: read, every line played, the other
// batch brought into play.
void BM_FirstPuzzleAfterANewLongBatch(benchmark::State& state) {
    Folder folder;
    int tag = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PutInPlay(LongUnplayableBatch(++tag));
        state.ResumeTiming();
        benchmark::DoNotOptimize(ParsePuzzle());
    }
}
BENCHMARK(BM_FirstPuzzleAfterANewLongBatch)->Unit(benchmark::kMillisecond);

// The menu's count once the batch has been read.
void BM_PuzzlesLeftOnceRead(benchmark::State& state) {
    Folder folder;
    PutInPlay(LongUnplayableBatch(0));
    PuzzleProgress::PuzzlesLeft();
    for (auto _ : state) benchmark::DoNotOptimize(PuzzleProgress::PuzzlesLeft());
}
BENCHMARK(BM_PuzzlesLeftOnceRead)->Unit(benchmark::kMillisecond);

// The rated pool read as a race or a custom puzzle starts: the shipped batch four times over
// (2,000 puzzles, each line played).
void BM_ReadPuzzlePoolOf2000(benchmark::State& state) {
    Folder folder;
    std::ifstream in(std::filesystem::path(CHESS_DATA_DIR) / "Puzzles" / "Batch1.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json list = nlohmann::json::array();
    for (int copy = 0; copy < 4; ++copy) {
        for (nlohmann::json puzzle : shipped["puzzles"]) {
            puzzle["puzzleid"] = std::to_string(copy) + "-" + puzzle.value("puzzleid", "");
            list.push_back(puzzle);
        }
    }
    const std::filesystem::path readOnly = GetAppFolders().privateData / "readonly";
    std::filesystem::create_directories(readOnly / "Puzzles");
    std::ofstream(readOnly / "Puzzles" / "Pool.json") << nlohmann::json{{"puzzles", list}}.dump();
    AppFolders folders = GetAppFolders();
    folders.readOnlyData = readOnly;
    SetAppFolders(folders);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPuzzlePool());
    state.counters["puzzles"] = static_cast<double>(ReadPuzzlePool().size());
}
BENCHMARK(BM_ReadPuzzlePoolOf2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chess

BENCHMARK_MAIN();
