/*
 * Loads rated puzzles from disk, keeps those whose line plays legally, and picks from them the one
 * nearest to a wanted rating. A file is read whole and handed to ReadPuzzleBatch; the shipped
 * batch stands in when the pool file does not read. The functions that draw a puzzle or list
 * motifs work on the vector passed in and store nothing, so the caller keeps both the pool and the
 * set of recent identities.
 */
#include "puzzles/PuzzlePool.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "puzzles/PuzzleRating.h"
#include "puzzles/ShippedPuzzles.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

bool Carries(const Puzzle& puzzle, const std::string& theme) {
    return std::find(puzzle.themes.begin(), puzzle.themes.end(), theme) != puzzle.themes.end();
}

// A file that does not open gives nullopt without a log line; one that opens but does not parse
// gives nullopt with the reason logged.
std::optional<std::vector<Puzzle>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto puzzles = ReadPuzzleBatch(text.str(), &error);
    if (!puzzles) DevLog("The puzzles of " + file.string() + " cannot be used: " + error);
    return puzzles;
}

}  // namespace

const std::vector<Motif>& KnownMotifs() {
    // The order here is also the order of the lists built from it. MotifNames looks up the shown
    // name "Mate" literally, so renaming that entry means changing the lookup too.
    static const std::vector<Motif> motifs = {
        {"fork", "Fork"},
        {"pin", "Pin"},
        {"skewer", "Skewer"},
        {"discoveredAttack", "Discovered attack"},
        {"hangingPiece", "Hanging piece"},
        {"backRankMate", "Back-rank mate"},
        {"mate", "Mate"},
        {"promotion", "Promotion"},
        {"sacrifice", "Sacrifice"},
        {"quietMove", "Quiet move"},
        {"defensiveMove", "Defensive move"},
    };
    return motifs;
}

std::vector<std::string> MotifNames(const Puzzle& puzzle) {
    std::vector<std::string> names;
    for (const Motif& motif : KnownMotifs())
        if (Carries(puzzle, motif.theme)) names.emplace_back(motif.name);
    // "Mate in 2" says more than "Mate" once the puzzle is over.
    const auto mate = std::find(names.begin(), names.end(), "Mate");
    for (const std::string& theme : puzzle.themes) {
        const std::string_view prefix = "mateIn";
        // The size test comes first because all_of is true for an empty range: "mateIn2" passes, a
        // bare "mateIn" does not.
        const bool counted = theme.size() > prefix.size() && theme.starts_with(prefix) &&
                             std::all_of(theme.begin() + static_cast<long>(prefix.size()),
                                         theme.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The entry is replaced in place, so names does not grow and the iterator stays valid.
        // Without the plain "mate" theme there is no entry to replace.
        if (counted && mate != names.end()) *mate = "Mate in " + theme.substr(prefix.size());
    }
    return names;
}

std::filesystem::path PuzzlePoolFile() {
    return GetAppFolders().readOnlyData / "Puzzles" / "Pool.json";
}

std::vector<Puzzle> ReadPuzzlePool() {
    std::optional<std::vector<Puzzle>> read = ReadFile(PuzzlePoolFile());
    if (!read) read = ReadFile(ShippedPuzzlesFile());
    if (!read) {
        DevLog("No rated puzzles: neither " + PuzzlePoolFile().string() +
               " nor the shipped batch reads");
        return {};
    }
    std::vector<Puzzle> pool;
    for (Puzzle& puzzle : *read)
        if (LinePlaysLegally(puzzle)) pool.push_back(std::move(puzzle));
    return pool;
}

std::vector<Motif> MotifsIn(const std::vector<Puzzle>& pool) {
    std::vector<Motif> found;
    for (const Motif& motif : KnownMotifs()) {
        const bool carried = std::any_of(pool.begin(), pool.end(), [&](const Puzzle& puzzle) {
            return Carries(puzzle, motif.theme);
        });
        if (carried) found.push_back(motif);
    }
    return found;
}

std::optional<Puzzle> DrawNearest(const std::vector<Puzzle>& pool, int target,
                                  const std::vector<std::string>& themes,
                                  const std::set<std::string>& recent) {
    const Puzzle* nearest = nullptr;
    for (const Puzzle& puzzle : pool) {
        const bool fits = themes.empty() ||
                          std::any_of(themes.begin(), themes.end(), [&](const std::string& theme) {
                              return Carries(puzzle, theme);
                          });
        if (!fits || recent.count(PuzzleRating::Identity(puzzle)) > 0) continue;
        // The strict comparison keeps the first of equally near puzzles: for target 1500, a 1450
        // met before a 1550 stays.
        if (nearest == nullptr ||
            std::abs(puzzle.rating - target) < std::abs(nearest->rating - target))
            nearest = &puzzle;
    }
    if (nearest == nullptr) return std::nullopt;
    return *nearest;
}

}  // namespace chess
