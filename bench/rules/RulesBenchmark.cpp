// Speed of the rules core: perft in leaf nodes per second (leaves at depth 1 counted in bulk, as
// the perft harness does without classification), a make/unmake round trip, and legal move
// generation per position.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rules/AppFolders.h"
#include "rules/FEN.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "selftest/Perft.h"

namespace {

// Named apart from the list below because it has a perft benchmark of its own as well.
constexpr const char* KIWIPETE =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Shared by the make/unmake and the two generation benchmarks. Their rates are averages over this
// mix, so adding or changing a position makes new figures incomparable with earlier ones.
const std::vector<const char*> POSITIONS = {
    chess::Position::START_FEN,
    KIWIPETE,
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"};

// The Zobrist number file goes to a temporary folder, removed at exit.
struct TemporaryFolders {
    // The process id in the name keeps two runs at the same time from sharing a folder, and one
    // from deleting the other's at exit.
    TemporaryFolders()
        : folder(std::filesystem::temp_directory_path() /
                 ("chess-bench-" + std::to_string(getpid()))) {
        chess::SetAppFolders(chess::AppFolders{folder, CHESS_DATA_DIR, folder / "cache"});
    }
    ~TemporaryFolders() {
        // The overload with an error code reports a failed removal there instead of throwing,
        // since an exception leaving a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

// The static is built on the first call and destroyed at exit; later calls do nothing. Each
// benchmark can therefore call this itself and still work when a filter runs it alone.
void UseTemporaryFolders() { static const TemporaryFolders folders; }

void PerftBenchmark(benchmark::State& state, const char* fen) {
    // Comes before the first position is set up, so that the folders are already in place by then.
    UseTemporaryFolders();
    chess::Perft perft;
    perft.position.LoadFEN(chess::FEN(fen));
    const int depth = static_cast<int>(state.range(0));
    std::int64_t leaves = 0;
    for (auto _ : state) {
        // The position is loaded once and searched again in each iteration, so PerftTest has to
        // leave it as it found it. Leaves add up over the iterations: three runs from the start
        // position at depth 5 give 3 x 4,865,609 = 14,596,827, which the rate counter divides by
        // the elapsed time.
        leaves += perft.PerftTest(depth);
    }
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

void BM_PerftStart(benchmark::State& state) { PerftBenchmark(state, chess::Position::START_FEN); }
void BM_PerftKiwipete(benchmark::State& state) { PerftBenchmark(state, KIWIPETE); }
// At least two seconds per depth, so that the shallower one is averaged over many runs.
BENCHMARK(BM_PerftStart)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PerftKiwipete)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One make and unmake of every legal move of the reference positions.
void BM_MakeUnmake(benchmark::State& state) {
    UseTemporaryFolders();
    std::vector<chess::Position> positions;
    std::vector<chess::MoveList> moves;
    chess::MoveGenerator generator;
    for (const char* fen : POSITIONS) {
        positions.emplace_back();
        positions.back().LoadFEN(chess::FEN(fen));
        // Generated before the timing starts. Entry i of moves belongs to entry i of positions,
        // and the loop below relies on the two staying in step.
        moves.push_back(
            generator.GenerateLegalMoves(positions.back(), positions.back().ColorToMove()));
    }
    std::int64_t pairs = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            for (const std::uint16_t move : moves[i]) {
                positions[i].MakeMove(move);
                // Undone at once, because each move in the list is legal only in the position it
                // was generated from.
                positions[i].UnmakeMove(move);
            }
            // One pass adds 20 + 48 + 14 + 6 + 44 + 46 = 178 pairs.
            pairs += moves[i].size();
        }
        // Using a result of the moves keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(positions.front().zobristKey);
    }
    state.counters["pairs/s"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeUnmake);

void BM_GenerateLegalMoves(benchmark::State& state) {
    UseTemporaryFolders();
    std::vector<chess::Position> positions;
    for (const char* fen : POSITIONS) {
        positions.emplace_back();
        positions.back().LoadFEN(chess::FEN(fen));
    }
    chess::MoveGenerator generator;
    std::int64_t generations = 0;
    for (auto _ : state) {
        for (const auto& position : positions) {
            const chess::MoveList list =
                generator.GenerateLegalMoves(position, position.ColorToMove());
            benchmark::DoNotOptimize(list.size());
        }
        // Counts positions, not passes: the time reported per iteration covers all six, while the
        // rate is per position.
        generations += static_cast<std::int64_t>(positions.size());
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(generations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateLegalMoves);

// The same loop as BM_GenerateLegalMoves apart from the three extra arguments to the generator, so
// the two rates can be compared directly.
void BM_GenerateQuiescenceMoves(benchmark::State& state) {
    UseTemporaryFolders();
    std::vector<chess::Position> positions;
    for (const char* fen : POSITIONS) {
        positions.emplace_back();
        positions.back().LoadFEN(chess::FEN(fen));
    }
    chess::MoveGenerator generator;
    std::int64_t generations = 0;
    for (auto _ : state) {
        for (const auto& position : positions) {
            const chess::MoveList list =
                generator.GenerateLegalMoves(position, position.ColorToMove(), false, true, true);
            benchmark::DoNotOptimize(list.size());
        }
        generations += static_cast<std::int64_t>(positions.size());
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(generations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateQuiescenceMoves);

}  // namespace

BENCHMARK_MAIN();
