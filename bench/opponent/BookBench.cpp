#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "CountingAllocator.h"
#include "opponent/OpeningBook.h"
#include "rules/AppFolders.h"

namespace chess {
namespace {

constexpr int kRecords = 1500263;  // the size of the large book

// Resident memory of the process in bytes.
std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

// A book file of kRecords random records (one to four moves each, like a real book), made once.
std::filesystem::path MakeBook() {
    auto root = std::filesystem::temp_directory_path() / "chess-bench-book";
    auto path = root / "data" / "Opening" / "OpeningBook.csv";
    if (std::filesystem::exists(path)) return root;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(20260101);
    out << "Key|Moves|Counts\n";
    for (int i = 0; i < kRecords; ++i) {
        int moves = 1 + static_cast<int>(random() % 4);
        std::string line = std::to_string(random()) + "|";
        std::string counts;
        for (int j = 0; j < moves; ++j) {
            if (j > 0) {
                line += ' ';
                counts += ' ';
            }
            line += std::to_string(random() % 65536);
            counts += std::to_string(1 + random() % 300);
        }
        out << line << '|' << counts << '\n';
    }
    return root;
}

void BM_LoadBook(benchmark::State& state) {
    auto root = MakeBook();
    SetAppFolders(AppFolders{root, root / "data", root});
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto openingBook = std::make_unique<OpeningBook>();
        state.ResumeTiming();
        std::int64_t before = ResidentBytes();
        openingBook->LoadBookFromCSV(true);
        bytes = ResidentBytes() - before;
        state.PauseTiming();
        if (!openingBook->hasLoaded || openingBook->readEntries != kRecords) {
            state.SkipWithError("the book did not load");
        }
        openingBook.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
    state.counters["resident_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
// One load per run: freed memory is not always returned to the system, so only the first
// load shows the book's own memory.
BENCHMARK(BM_LoadBook)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chess
