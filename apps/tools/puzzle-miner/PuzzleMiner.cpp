// puzzle-miner: plays native-engine games against itself, finds the positions where one move is
// clearly best, and writes the lines as the puzzle service's JSON ({"puzzles": [...]}).
//
//   puzzle-miner --seed 1 --count 500 --out data/Puzzles/batch1.json [--engine path]
//
// The same seed, count and engine build give the same file: every search is single-threaded and
// limited by nodes or depth, never by time. The file is rewritten after every puzzle found, so
// a run stopped early leaves the puzzles mined so far.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "LineMiner.h"
#include "PuzzleRules.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace {

struct Options {
    std::uint64_t seed = 1;
    int count = 500;
    std::string out = "puzzles.json";
    std::string engine;
    miner::Budgets budgets;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
        else
            return false;
    }
    return o.count > 0;
}

void WriteBatch(const std::string& path, const nlohmann::json& puzzles) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp);
        f << nlohmann::json{{"puzzles", puzzles}}.dump(1) << "\n";
    }
    std::filesystem::rename(tmp, path);
}

// Keeps the batch spread over the phases and over mate and material puzzles instead of taking
// whatever the first games offer most.
struct Spread {
    int count;
    std::map<std::string, int> byPhase;
    int mates = 0;
    int oneMove = 0;
    bool Accepts(const miner::MinedPuzzle& p) const {
        const auto it = byPhase.find(p.phase);
        const int phase = it == byPhase.end() ? 0 : it->second;
        if (phase >= count / 2) return false;
        if (p.moves.size() == 2 && oneMove >= count * 3 / 10) return false;
        return !p.mate || mates < count / 2;
    }
    void Add(const miner::MinedPuzzle& p) {
        ++byPhase[p.phase];
        mates += p.mate ? 1 : 0;
        oneMove += p.moves.size() == 2 ? 1 : 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: puzzle-miner [--seed N] [--count N] [--out file] [--engine path]\n");
        return 2;
    }
    if (o.engine.empty())
        o.engine = (std::filesystem::path(argv[0]).parent_path() / "android-ai-uci").string();
    miner::UciAnalyser engine;
    std::string error;
    if (!engine.Start(o.engine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::mt19937_64 rng(o.seed);
    nlohmann::json puzzles = nlohmann::json::array();
    Spread spread{o.count, {}, 0, 0};
    const auto started = std::chrono::steady_clock::now();
    int games = 0, candidates = 0;
    while (int(puzzles.size()) < o.count) {
        ++games;
        engine.NewGame();
        chess::Position pos;
        chess::MoveGenerator gen;
        // A few random opening moves make every game different.
        const int randomPlies = 2 + int(rng() % 7);
        bool over = false;
        for (int i = 0; i < randomPlies && !over; ++i) {
            const auto legal = gen.GenerateLegalMoves(pos, std::uint8_t(pos.sideToMove ^ 1));
            if (legal.empty())
                over = true;
            else
                pos.MakeMove(legal[rng() % legal.size()]);
        }
        int foundInGame = 0, lastFoundPly = -100, lopsided = 0;
        miner::Candidate previous;
        bool havePrevious = false;
        chess::Position previousPos;
        for (int ply = randomPlies; ply < 180 && !over; ++ply) {
            if (gen.GenerateLegalMoves(pos, std::uint8_t(pos.sideToMove ^ 1)).empty()) break;
            if (pos.gameState != chess::Position::GameState::OnGoing) break;
            const std::string fen = pos.GetFEN();
            const auto scan = engine.AnalyseNodes(fen, 3, o.budgets.scan);
            if (scan.empty()) break;
            if (havePrevious && foundInGame < 3 && ply - lastFoundPly > 6) {
                previous.after = scan;
                if (miner::LooksLikePuzzle(previousPos, previous)) {
                    ++candidates;
                    const auto found = miner::MineLine(engine, o.budgets, previous);
                    if (found && spread.Accepts(*found)) {
                        spread.Add(*found);
                        ++foundInGame;
                        lastFoundPly = ply;
                        char id[32];
                        std::snprintf(id, sizeof id, "s%llu-%04zu",
                                      static_cast<unsigned long long>(o.seed), puzzles.size() + 1);
                        puzzles.push_back({{"puzzleid", id},
                                           {"fen", found->fen},
                                           {"rating", found->rating},
                                           {"ratingdeviation", 100},
                                           {"moves", found->moves},
                                           {"themes", found->themes}});
                        WriteBatch(o.out, puzzles);
                        const double seconds = std::chrono::duration<double>(
                                                   std::chrono::steady_clock::now() - started)
                                                   .count();
                        std::fprintf(stderr,
                                     "puzzle %zu rating %d moves %zu (%s) games %d candidates %d "
                                     "%.0f s, %.2f per minute\n",
                                     puzzles.size(), found->rating, found->moves.size(),
                                     found->phase.c_str(), games, candidates, seconds,
                                     60.0 * double(puzzles.size()) / seconds);
                        if (int(puzzles.size()) >= o.count) break;
                    }
                }
            }
            // A lopsided game sets no more puzzles (the solver must not be winning already).
            lopsided = scan[0].mate != 0 || std::abs(scan[0].cp) > 600 ? lopsided + 1 : 0;
            if (lopsided >= 4) break;
            // Mostly one of the engine's three best moves; in a balanced position now and then
            // the choice of a very shallow search, whose oversights set most puzzles, and
            // rarely any legal move.
            const int r = int(rng() % 100);
            std::string played = scan[std::min<size_t>(r < 55   ? 0
                                                       : r < 68 ? 1
                                                                : 2,
                                                       scan.size() - 1)]
                                     .move;
            const bool balanced = scan[0].mate == 0 && std::abs(scan[0].cp) <= 300;
            if (balanced && r >= 75 && r < 97) {
                const auto shallow = engine.AnalyseDepth(fen, 1, 1 + int(rng() % 3));
                if (!shallow.empty()) played = shallow[0].move;
            } else if (balanced && r >= 97) {
                const auto legal = gen.GenerateLegalMoves(pos, std::uint8_t(pos.sideToMove ^ 1));
                played = chess::Move::ToCoordinateText(legal[rng() % legal.size()]);
            }
            const std::uint16_t m = miner::FindLegalMove(pos, played);
            if (!m) break;
            previous = miner::Candidate{fen, played, scan, {}, ply};
            previousPos = pos;
            havePrevious = true;
            pos.MakeMove(m);
        }
    }
    WriteBatch(o.out, puzzles);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%zu puzzles from %d games (%d candidates) in %.0f s\n", puzzles.size(),
                 games, candidates, seconds);
    return 0;
}
