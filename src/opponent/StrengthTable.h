#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace chess {

// The computer's five strengths, by the codes "0".."4" that games store. Every place that shows
// a strength or decides how the computer plays reads this table.
struct StrengthLevel {
    enum class Engine { Own, Native };

    std::string_view code;
    std::string_view name;  // everywhere a strength is shown
    Engine engine;
    // Native engine: its "Skill Level" and search depth (0: the engine's own time budget).
    int nativeSkill;
    int nativeDepth;
    // Own engine: the search's time limit is drawn from [ownSecondsMin, ownSecondsMax]; a
    // shallower iteration > 0 plays the best move of that many iterations before the last.
    float ownSecondsMin;
    float ownSecondsMax;
    int shallowerIteration;
    int gemsReward;  // paid for a win
};

inline constexpr int STRENGTH_COUNT = 5;
// The own engine's levels play from the opening book while the game is shorter than this many
// half-moves (a book move gives their weak play a varied, sound start).
inline constexpr std::uint8_t OWN_ENGINE_BOOK_PLIES = 8;
const std::array<StrengthLevel, STRENGTH_COUNT>& Strengths();
// The level of a stored code, or null for anything else.
const StrengthLevel* FindStrength(std::string_view code);
// The level at drop-down index 0..4, or null outside.
const StrengthLevel* StrengthAt(int index);

// A uniform integer in [minInclusive, maxExclusive).
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;
// Whether the own engine plays a random legal move instead of its search result this time.
// The draws are made in this order so that a seeded game replays the same choices.
bool PlaysRandomMove(const StrengthLevel& level, const RandomRange& range);

// The measured rating estimates of the strengths, by code, from a table written by the
// strength measurement: lines "code,estimate,margin" ('#' starts a comment, the header line is
// "code,estimate,margin"). An estimate written "<N" is an upper bound (a level that scored next
// to nothing against the one above has no estimate, only a ceiling), with an empty margin. A line
// that cannot be read, or a code given twice, is logged and its level gets no figure. Empty when
// the file is missing.
struct StrengthEstimate {
    int estimate = 0;
    int margin = 0;
    bool upperBound = false;  // the level plays below estimate; margin is 0
};
std::map<std::string, StrengthEstimate> ReadStrengthEstimates(const std::filesystem::path& file);
inline constexpr const char* STRENGTH_ESTIMATES_FILE = "LevelEstimates.csv";

// The figure a player sees for an estimate: "≈ 1358", or "< 700" for an upper bound.
std::string StrengthEstimateText(const StrengthEstimate& estimate);

// Names by code: the game screen's (an unknown code shows as itself), the review screen's
// (an unknown code is the strongest, "Master") and the lists' ("AI" for the rest).
std::string StrengthNameForGame(std::string_view code);
std::string StrengthNameForReview(std::string_view code);
std::string StrengthNameForLists(std::string_view code);

}  // namespace chess
