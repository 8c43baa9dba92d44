// puzzle-miner: plays native-engine games against itself, finds the positions where one move is
// clearly best, and writes the lines as the puzzle service's JSON ({"puzzles": [...]}).
//
//   puzzle-miner --seed 1 --count 500 --out data/Puzzles/Batch1.json [--engine path]
//                [--stop-after N] [--append]
//   puzzle-miner --confirm data/Puzzles/Batch1.json [--from N] [--first N] [--movetime 1000]
//   puzzle-miner --out data/Puzzles/Batch1.json --count 500 --merge a.json [--merge b.json ...]
//
// The second form reports the share of a batch's puzzles whose every solver move the engine at
// full strength plays when it searches each position for the given time.
//
// The same seed, count and engine build give the same file: every search is single-threaded and
// limited by nodes or depth, never by time. The file is rewritten after every puzzle found, so
// a run stopped early leaves the puzzles mined so far. The spread over phases and kinds is
// planned for --count; --stop-after ends the same run after its first N puzzles. --append keeps
// the puzzles already in --out and goes on from them with the seed given (the spread counts
// them, and --count is the total). --merge adds to --out the puzzles of other runs' files, in the
// order given, that it does not hold yet and that fit the spread, up to --count: runs with
// different seeds appended to copies of one batch can mine side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "LineMiner.h"
#include "PuzzleRules.h"
#include "SelfPlayMiner.h"
#include "SolutionCheck.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    int count = 500;
    std::string out = "puzzles.json";
    std::string engine;
    std::string confirm;
    std::vector<std::string> merge;
    int stopAfter = 0;  // 0: at count
    bool append = false;
    int from = 0;   // puzzles skipped before the check
    int first = 0;  // 0: all
    int movetime = 1000;
    miner::Budgets budgets;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--append") {
            o.append = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--seed")
            o.seed = std::stoull(v);
        else if (a == "--count")
            o.count = std::stoi(v);
        else if (a == "--out")
            o.out = v;
        else if (a == "--engine")
            o.engine = v;
        else if (a == "--confirm")
            o.confirm = v;
        else if (a == "--merge")
            o.merge.push_back(v);
        else if (a == "--stop-after")
            o.stopAfter = std::stoi(v);
        else if (a == "--from")
            o.from = std::stoi(v);
        else if (a == "--first")
            o.first = std::stoi(v);
        else if (a == "--movetime")
            o.movetime = std::stoi(v);
        else
            return false;
    }
    return o.count > 0;
}

void WriteBatch(const std::string& path, const nlohmann::json& puzzles) {
    // Written aside and renamed, so the file is always a whole batch; a folder that went away
    // (a checkout) is made again rather than losing the run.
    const std::filesystem::path file(path);
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp);
        f << nlohmann::json{{"puzzles", puzzles}}.dump(1) << "\n";
    }
    std::filesystem::rename(tmp, path, error);
    if (error) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.message().c_str());
}

// The "puzzles" array of a batch file, or null when the file holds none.
nlohmann::json ReadPuzzles(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json batch = nlohmann::json::parse(in, nullptr, false);
    if (batch.is_discarded() || !batch.contains("puzzles") || !batch["puzzles"].is_array())
        return nullptr;
    return batch["puzzles"];
}

miner::MinedPuzzle SpreadEntryOf(const nlohmann::json& puzzle) {
    return miner::SpreadEntry(puzzle.value("moves", std::vector<std::string>{}),
                              puzzle.value("themes", std::vector<std::string>{}));
}

int Merge(const Options& o) {
    nlohmann::json puzzles = ReadPuzzles(o.out);
    if (puzzles.is_null()) {
        std::fprintf(stderr, "nothing to merge into in %s\n", o.out.c_str());
        return 1;
    }
    miner::Spread spread{o.count, {}, 0, 0};
    std::set<std::string> ids;
    for (const auto& p : puzzles) {
        spread.Add(SpreadEntryOf(p));
        ids.insert(p.value("puzzleid", ""));
    }
    const size_t before = puzzles.size();
    for (const std::string& file : o.merge) {
        const nlohmann::json more = ReadPuzzles(file);
        if (more.is_null()) {
            std::fprintf(stderr, "no puzzles in %s\n", file.c_str());
            return 1;
        }
        for (const auto& p : more) {
            if (int(puzzles.size()) >= o.count) break;
            const miner::MinedPuzzle entry = SpreadEntryOf(p);
            if (ids.count(p.value("puzzleid", "")) || !spread.Accepts(entry)) continue;
            spread.Add(entry);
            ids.insert(p.value("puzzleid", ""));
            puzzles.push_back(p);
        }
    }
    WriteBatch(o.out, puzzles);
    std::fprintf(stderr, "%zu puzzles merged, %zu in %s\n", puzzles.size() - before, puzzles.size(),
                 o.out.c_str());
    return 0;
}

int Confirm(miner::UciAnalyser& engine, const Options& o) {
    auto lines = miner::ReadBatchFile(o.confirm);
    if (lines.empty()) {
        std::fprintf(stderr, "no puzzles in %s\n", o.confirm.c_str());
        return 1;
    }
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

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: puzzle-miner [--seed N] [--count N] [--out file] [--engine path] "
                     "[--stop-after N] [--append] | --confirm file | --merge file\n");
        return 2;
    }
    if (!o.merge.empty()) return Merge(o);
    if (o.engine.empty())
        o.engine = (std::filesystem::path(argv[0]).parent_path() / "android-ai-uci").string();
    miner::UciAnalyser engine;
    std::string error;
    if (!engine.Start(o.engine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!o.confirm.empty()) return Confirm(engine, o);
    nlohmann::json puzzles = nlohmann::json::array();
    std::vector<miner::MinedPuzzle> already;
    if (o.append) {
        puzzles = ReadPuzzles(o.out);
        if (puzzles.is_null()) {
            std::fprintf(stderr, "nothing to append to in %s\n", o.out.c_str());
            return 1;
        }
        for (const auto& p : puzzles) already.push_back(SpreadEntryOf(p));
    }
    const size_t before = puzzles.size();
    const auto started = std::chrono::steady_clock::now();
    miner::MiningStats stats;
    miner::MineSelfPlay(
        engine, o.budgets, o.seed, o.count,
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
            WriteBatch(o.out, puzzles);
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
    WriteBatch(o.out, puzzles);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%zu puzzles from %d games (%d candidates) in %.0f s\n", puzzles.size(),
                 stats.games, stats.candidates, seconds);
    return 0;
}
