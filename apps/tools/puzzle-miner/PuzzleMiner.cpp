// puzzle-miner: plays native-engine games against itself from real opening lines, finds the
// positions where one move is clearly best, and writes the lines as the puzzle service's JSON
// ({"puzzles": [...]}).
//
//   puzzle-miner --seed 1 --count 500 --out data/Puzzles/Batch1.json [--engine path]
//                [--openings data/Opening/OpeningGames.csv] [--scan-nodes 8000]
//                [--verify-nodes 700000]
//                [--alternative-nodes 0]
//                [--stop-after N] [--append]
//   puzzle-miner --confirm data/Puzzles/Batch1.json [--from N] [--first N] [--movetime 1000]
//   puzzle-miner --out data/Puzzles/Batch1.json --count 500 --merge a.json [--merge b.json ...]
//                [--exclude other.json]
//   puzzle-miner --rate a.json
//   puzzle-miner --recheck old.json --out kept.json [--alternative-nodes 1500000] [--from N]
//                [--first N]
//
// The second form reports the share of a batch's puzzles whose every solver move the engine at
// full strength plays when it searches each position for the given time.
//
// --rate sets the ratings of a file's puzzles again, as mining would set them today. --recheck
// gives the lines of an older file the last look that mining gives every line today (so a file
// mined before that look was added is judged by today's rule) and writes those that hold to
// --out.
//
// The same seed, count and engine build give the same file: every search is single-threaded and
// limited by nodes or depth, never by time. The file is rewritten after every puzzle found, so
// a run stopped early leaves the puzzles mined so far. The spread is planned for --count;
// --stop-after ends the same run after its first N puzzles. --append keeps the puzzles already
// in --out and goes on from them with the seed given (the spread counts them, and --count is the
// total). --merge adds to --out the puzzles of other runs' files, in the order given, that it
// does not hold yet, that no --exclude file holds and that fit the spread, up to --count: runs
// with different seeds can mine side by side. Every failure is a message and a non-zero exit.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BatchFile.h"
#include "LineMiner.h"
#include "MinerOptions.h"
#include "OpeningStarts.h"
#include "PuzzleRating.h"
#include "SelfPlayMiner.h"
#include "SolutionCheck.h"

namespace {

using miner::Options;

miner::MinedPuzzle SpreadEntryOf(const nlohmann::json& puzzle) {
    return miner::SpreadEntry(puzzle["fen"].get<std::string>(),
                              puzzle["moves"].get<std::vector<std::string>>(),
                              puzzle["rating"].get<int>());
}

std::string StartOf(const nlohmann::json& puzzle) {
    return puzzle["fen"].get<std::string>() + " " + puzzle["moves"][0].get<std::string>();
}

bool Write(const std::string& path, const nlohmann::json& puzzles) {
    std::string error;
    if (miner::WriteBatch(path, puzzles, error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

int Merge(const Options& o) {
    nlohmann::json puzzles = miner::ReadPuzzles(o.out);
    if (puzzles.is_null()) {
        std::fprintf(stderr, "no puzzle batch to merge into in %s\n", o.out.c_str());
        return 1;
    }
    std::set<std::string> starts;
    for (const std::string& file : o.exclude) {
        const nlohmann::json other = miner::ReadPuzzles(file);
        if (other.is_null()) {
            std::fprintf(stderr, "no puzzle batch in %s\n", file.c_str());
            return 1;
        }
        for (const auto& p : other) starts.insert(StartOf(p));
    }
    miner::Spread spread{o.count, {}, {}, {}, 0};
    for (const auto& p : puzzles) {
        spread.Add(SpreadEntryOf(p));
        starts.insert(StartOf(p));
    }
    const size_t before = puzzles.size();
    for (const std::string& file : o.merge) {
        const nlohmann::json more = miner::ReadPuzzles(file);
        if (more.is_null()) {
            std::fprintf(stderr, "no puzzle batch in %s\n", file.c_str());
            return 1;
        }
        for (const auto& p : more) {
            if (int(puzzles.size()) >= o.count) break;
            const miner::MinedPuzzle entry = SpreadEntryOf(p);
            if (starts.count(StartOf(p)) || !spread.Accepts(entry)) continue;
            spread.Add(entry);
            starts.insert(StartOf(p));
            // The motifs as today's build finds them from the line.
            nlohmann::json merged = p;
            const auto themes = p.find("themes");
            const bool kindGiven = themes != p.end() && themes->is_array() && !themes->empty() &&
                                   themes->front().is_string();
            merged["themes"] = miner::ThemesOf(
                entry, kindGiven ? themes->front().get<std::string>() : std::string("advantage"));
            puzzles.push_back(merged);
        }
    }
    if (!Write(o.out, puzzles)) return 1;
    std::fprintf(stderr, "%zu puzzles merged, %zu in %s\n", puzzles.size() - before, puzzles.size(),
                 o.out.c_str());
    return 0;
}

int Confirm(miner::UciAnalyser& engine, const Options& o) {
    const auto read = miner::ReadBatchFile(o.confirm);
    if (!read || read->empty()) {
        std::fprintf(stderr, "no puzzle batch in %s\n", o.confirm.c_str());
        return 1;
    }
    auto lines = *read;
    lines.erase(lines.begin(), lines.begin() + std::min(lines.size(), size_t(std::max(0, o.from))));
    if (o.first > 0 && size_t(o.first) < lines.size()) lines.resize(size_t(o.first));
    int confirmed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        engine.NewGame();
        const bool ok = miner::EngineConfirms(engine, lines[i], o.movetime);
        confirmed += ok ? 1 : 0;
        if (!ok) std::fprintf(stderr, "puzzle %zu not confirmed\n", size_t(o.from) + i + 1);
    }
    std::printf("%d of %zu puzzles confirmed at %d ms (%.1f %%)\n", confirmed, lines.size(),
                o.movetime, 100.0 * confirmed / double(lines.size()));
    return 0;
}

int Rate(miner::UciAnalyser& rater, const Options& o) {
    nlohmann::json puzzles = miner::ReadPuzzles(o.rate);
    if (puzzles.is_null()) {
        std::fprintf(stderr, "no puzzle batch in %s\n", o.rate.c_str());
        return 1;
    }
    for (size_t i = 0; i < puzzles.size(); ++i) {
        auto& p = puzzles[i];
        p["rating"] = miner::RateLine(rater, p["fen"].get<std::string>(),
                                      p["moves"].get<std::vector<std::string>>());
        if ((i + 1) % 50 == 0) std::fprintf(stderr, "%zu of %zu rated\n", i + 1, puzzles.size());
    }
    if (!Write(o.rate, puzzles)) return 1;
    std::fprintf(stderr, "%zu puzzles rated in %s\n", puzzles.size(), o.rate.c_str());
    return 0;
}

int Recheck(miner::UciAnalyser& engine, const Options& o) {
    const nlohmann::json puzzles = miner::ReadPuzzles(o.recheck);
    if (puzzles.is_null()) {
        std::fprintf(stderr, "no puzzle batch in %s\n", o.recheck.c_str());
        return 1;
    }
    nlohmann::json kept = nlohmann::json::array();
    const size_t from = std::min(puzzles.size(), size_t(o.from));
    const size_t end =
        o.first > 0 ? std::min(puzzles.size(), from + size_t(o.first)) : puzzles.size();
    for (size_t i = from; i < end; ++i) {
        const auto& p = puzzles[i];
        const miner::SolverMoves solver = miner::SolverMovesOf(
            p["fen"].get<std::string>(), p["moves"].get<std::vector<std::string>>());
        if (miner::HoldsOnACleanLook(engine, o.budgets, solver.fens, solver.moves))
            kept.push_back(p);
        if ((i + 1) % 50 == 0)
            std::fprintf(stderr, "%zu of %zu looked at, %zu kept\n", i + 1 - from, end - from,
                         kept.size());
    }
    if (!Write(o.out, kept)) return 1;
    std::fprintf(stderr, "%zu of %zu puzzles kept in %s\n", kept.size(), end - from, o.out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!miner::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::fprintf(stderr,
                     "%s\nusage: puzzle-miner [--seed N] [--count N] [--out file] [--engine path] "
                     "[--openings file] [--scan-nodes N] [--verify-nodes N] [--alternative-nodes "
                     "N] [--stop-after N] "
                     "[--append] | --rate file | --recheck file --out file | --confirm "
                     "file [--from N] "
                     "[--first N] [--movetime MS] | --merge file [--exclude file]\n",
                     error.c_str());
        return 2;
    }
    if (!o.merge.empty()) return Merge(o);
    if (o.engine.empty())
        o.engine = (std::filesystem::path(argv[0]).parent_path() / "android-ai-uci").string();
    // The rating's searches run in an engine of their own, so that they leave nothing in the
    // mining engine's hash: the lines found do not depend on how they are rated.
    miner::UciAnalyser engine, rater;
    if (!engine.Start(o.engine, error) || !rater.Start(o.engine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!o.confirm.empty()) return Confirm(engine, o);
    if (!o.rate.empty()) return Rate(rater, o);
    if (!o.recheck.empty()) return Recheck(engine, o);
    miner::OpeningStarts openings;
    if (!openings.Load(o.openings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    nlohmann::json puzzles = nlohmann::json::array();
    std::vector<miner::MinedPuzzle> already;
    if (o.append) {
        puzzles = miner::ReadPuzzles(o.out);
        if (puzzles.is_null()) {
            std::fprintf(stderr, "nothing to append to in %s\n", o.out.c_str());
            return 1;
        }
        for (const auto& p : puzzles) already.push_back(SpreadEntryOf(p));
    }
    // A place that cannot be written is found before the first game, not after the first puzzle.
    if (!Write(o.out, puzzles)) return 1;
    const size_t before = puzzles.size();
    bool written = true;
    const auto started = std::chrono::steady_clock::now();
    miner::MiningStats stats;
    miner::MineSelfPlay(
        engine, rater, o.budgets, openings, o.seed, o.count,
        [&](const miner::MinedPuzzle& found, const miner::MiningStats& sofar) {
            char id[32];
            std::snprintf(id, sizeof id, "s%llu-%04zu", static_cast<unsigned long long>(o.seed),
                          puzzles.size() + 1);
            puzzles.push_back({{"puzzleid", id},
                               {"fen", found.fen},
                               {"rating", found.rating},
                               {"ratingdeviation", 100},
                               {"moves", found.moves},
                               {"themes", found.themes}});
            written = Write(o.out, puzzles);
            if (!written) return false;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(stderr,
                         "puzzle %zu rating %d moves %zu (%s) games %d candidates %d %.0f s, "
                         "%.2f per minute\n",
                         puzzles.size(), found.rating, found.moves.size(), found.phase.c_str(),
                         sofar.games, sofar.candidates, seconds,
                         60.0 * double(puzzles.size() - before) / seconds);
            return o.stopAfter == 0 || int(puzzles.size()) < o.stopAfter;
        },
        stats, already);
    if (!written || !Write(o.out, puzzles)) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%zu puzzles from %d games (%d candidates) in %.0f s\n", puzzles.size(),
                 stats.games, stats.candidates, seconds);
    return 0;
}
