/*
 * Keeps the player's puzzle rating and a list of recent puzzle identities as JSON text in the
 * settings store, with no copy held in memory. Record joins the two: it reads the rating, applies
 * one Glicko-2 update, writes the result and appends the puzzle to the list. Stored text that does
 * not read gives a default rating or an empty list, and the next Record writes over it.
 */
#include "puzzles/PuzzleRating.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

long Rounded(double value) { return std::lround(value); }

std::vector<std::string> ReadRecent() {
    std::vector<std::string> ids;
    if (!GetSettingsStore().HasKey(StoredKeys::RECENT_PUZZLES)) return ids;
    // The last argument turns parse exceptions off; bad text gives a discarded value, which is not
    // an array and so is caught below.
    const auto list = nlohmann::json::parse(
        GetSettingsStore().GetString(StoredKeys::RECENT_PUZZLES), nullptr, false);
    if (!list.is_array()) {
        DevLog("The recent puzzles do not read; starting the list again");
        return ids;
    }
    for (const auto& id : list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

}  // namespace

Glicko2Rating PuzzleRating::Read() {
    Glicko2Rating rating;
    if (!GetSettingsStore().HasKey(StoredKeys::PUZZLE_RATING)) return rating;
    const auto stored = nlohmann::json::parse(
        GetSettingsStore().GetString(StoredKeys::PUZZLE_RATING), nullptr, false);
    // The contains checks must come before the lookups, because operator[] on a const JSON object
    // requires the key to exist.
    const bool readable = stored.is_object() && stored.contains("rating") &&
                          stored.contains("deviation") && stored.contains("volatility") &&
                          stored["rating"].is_number() && stored["deviation"].is_number() &&
                          stored["volatility"].is_number();
    if (!readable) {
        DevLog("The stored puzzle rating does not read; a new player's rating is used");
        return rating;
    }
    const Glicko2Rating read{stored["rating"].get<double>(), stored["deviation"].get<double>(),
                             stored["volatility"].get<double>()};
    // Values no update can give (a damaged store) would carry on into every later update.
    if (!std::isfinite(read.rating) || !(read.deviation > 0.0 && read.deviation <= 350.0) ||
        !(read.volatility > 0.0 && read.volatility < 1.0)) {
        DevLog("The stored puzzle rating is out of range; a new player's rating is used");
        return rating;
    }
    return read;
}

bool PuzzleRating::Write(const Glicko2Rating& rating) {
    const nlohmann::json stored = {{"rating", rating.rating},
                                   {"deviation", rating.deviation},
                                   {"volatility", rating.volatility}};
    return GetSettingsStore().SetString(StoredKeys::PUZZLE_RATING, stored.dump());
}

// Each call counts as a full game and changes the stored rating, so the caller must make it once
// per puzzle played.
std::pair<Glicko2Rating, Glicko2Rating> PuzzleRating::Record(const Puzzle& puzzle, bool won) {
    const Glicko2Rating before = Read();
    const int deviation =
        puzzle.ratingDeviation > 0 ? puzzle.ratingDeviation : DEFAULT_PUZZLE_DEVIATION;
    const Glicko2Rating after = Glicko2Update(
        before,
        {{static_cast<double>(puzzle.rating), static_cast<double>(deviation), won ? 1.0 : 0.0}});
    // A failed write is only logged; the pair returned still holds the new rating, though the next
    // Read will not give it.
    if (!Write(after)) DevLog("The puzzle rating could not be stored");
    std::vector<std::string> recent = ReadRecent();
    recent.push_back(Identity(puzzle));
    // New entries go to the back, so the oldest are dropped from the front. A puzzle recorded
    // twice takes two of the 500 places, though Recent returns it once.
    if (recent.size() > static_cast<size_t>(RECENT_KEPT))
        recent.erase(recent.begin(), recent.end() - RECENT_KEPT);
    GetSettingsStore().SetString(StoredKeys::RECENT_PUZZLES, nlohmann::json(recent).dump());
    return {before, after};
}

std::set<std::string> PuzzleRating::Recent() {
    const std::vector<std::string> ids = ReadRecent();
    return {ids.begin(), ids.end()};
}

// These strings are stored and later compared by DrawNearest, so a changed format would no longer
// match the entries already kept.
std::string PuzzleRating::Identity(const Puzzle& puzzle) {
    if (!puzzle.id.empty()) return puzzle.id;
    return puzzle.fen + " " + (puzzle.moves.empty() ? std::string() : puzzle.moves.front());
}

std::string RatingText(const Glicko2Rating& rating) {
    return std::to_string(Rounded(rating.rating));
}

std::string RatingChangeText(const Glicko2Rating& before, const Glicko2Rating& after) {
    // Both ratings are rounded before subtracting, so the change agrees with the numbers shown:
    // 1500.4 to 1510.6 reads "1511 +11", although the exact difference is 10.2.
    const long change = Rounded(after.rating) - Rounded(before.rating);
    // A negative number brings its own minus sign, so only a space is added before it.
    return RatingText(after) + (change < 0 ? " " : " +") + std::to_string(change);
}

}  // namespace chess
