/*
 * Holds the fixed table of playing strengths and answers questions about it: lookup by code or
 * index, whether to play a random move, and which name to show. ReadStrengthEstimates reads rating
 * estimates from a text file, using FindStrength to accept only known codes and ReadEstimateLine
 * to check the figures, and returns them keyed by code. The table is constant, so nothing has to
 * be set up first.
 */
#include "opponent/StrengthTable.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "rules/DevLog.h"

namespace chess {

const std::array<StrengthLevel, STRENGTH_COUNT>& Strengths() {
    using Engine = StrengthLevel::Engine;
    // The codes follow the array order, so StrengthAt(3) and FindStrength("3") give the same
    // level. Both return pointers into this array, which stay valid for the whole run. Appending a
    // level also changes the name that StrengthNameForReview falls back to.
    static constexpr std::array<StrengthLevel, STRENGTH_COUNT> levels = {{
        {.code = "0",
         .name = "Beginner",
         .engine = Engine::Own,
         .nativeSkill = 0,
         .nativeDepth = 0,
         .ownSecondsMin = 0.5f,
         .ownSecondsMax = 1.25f,
         .shallowerIteration = 0,
         .gemsReward = 2},
        {.code = "1",
         .name = "Easy",
         .engine = Engine::Own,
         .nativeSkill = 0,
         .nativeDepth = 0,
         .ownSecondsMin = 0.5f,
         .ownSecondsMax = 1.25f,
         .shallowerIteration = 4,
         .gemsReward = 4},
        {.code = "2",
         .name = "Medium",
         .engine = Engine::Native,
         .nativeSkill = 0,
         .nativeDepth = 0,
         .ownSecondsMin = 0,
         .ownSecondsMax = 0,
         .shallowerIteration = 0,
         .gemsReward = 6},
        {.code = "3",
         .name = "Hard",
         .engine = Engine::Native,
         .nativeSkill = 19,
         .nativeDepth = 8,
         .ownSecondsMin = 0,
         .ownSecondsMax = 0,
         .shallowerIteration = 0,
         .gemsReward = 8},
        {.code = "4",
         .name = "Master",
         .engine = Engine::Native,
         .nativeSkill = 19,
         .nativeDepth = 12,
         .ownSecondsMin = 0,
         .ownSecondsMax = 0,
         .shallowerIteration = 0,
         .gemsReward = 10},
    }};
    return levels;
}

const StrengthLevel* FindStrength(std::string_view code) {
    for (const StrengthLevel& level : Strengths())
        if (level.code == code) return &level;
    return nullptr;
}

const StrengthLevel* StrengthAt(int index) {
    if (index < 0 || index >= STRENGTH_COUNT) return nullptr;
    return &Strengths()[static_cast<size_t>(index)];
}

bool PlaysRandomMove(const StrengthLevel& level, const RandomRange& range) {
    if (level.code == "0") {
        // Two chances of one in three: about five moves in nine.
        if (range(0, 3) == 0) return true;
        // Reached in two of three cases, which makes the total 1/3 + 2/3 * 1/3 = 5/9.
        return range(0, 3) == 1;
    }
    // The upper bound is exclusive, so this is one move in twenty.
    if (level.code == "1") return range(0, 20) == 0;
    return false;
}

namespace {

// The whole text as a decimal integer in [0, 4000] (ratings and their margins), or nothing.
std::optional<int> RatingNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "1500x"; an empty text or a number too
    // large for int is caught through ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 4000)
        return std::nullopt;
    return value;
}

// The estimate of one line "code,estimate,margin", or nothing with why.
std::optional<StrengthEstimate> ReadEstimateLine(const std::string& estimate,
                                                 const std::string& margin, std::string& why) {
    StrengthEstimate read;
    if (!estimate.empty() && estimate[0] == '<') {
        read.upperBound = true;
        if (!margin.empty()) {
            why = "an upper bound has no margin";
            return std::nullopt;
        }
    } else if (const std::optional<int> value = RatingNumber(margin)) {
        read.margin = *value;
    } else {
        why = "the margin \"" + margin + "\" is not a whole number from 0 to 4000";
        return std::nullopt;
    }
    // The flag counts as 0 or 1 here and so skips the "<": "<800" is read as 800, "1500" from its
    // start. A lone "<" leaves an empty text, which is refused.
    const std::optional<int> value =
        RatingNumber(std::string_view(estimate).substr(read.upperBound));
    if (!value) {
        why = "the estimate \"" + estimate + "\" is not a whole number from 0 to 4000";
        return std::nullopt;
    }
    read.estimate = *value;
    return read;
}

}  // namespace

std::map<std::string, StrengthEstimate> ReadStrengthEstimates(const std::filesystem::path& file) {
    std::map<std::string, StrengthEstimate> estimates;
    // Remembers known codes that had a bad line, so a later good line for the same code is refused
    // too. Without it, a code given three times would be erased at the second line and accepted
    // again at the third.
    std::set<std::string> refused;
    // A missing file yields no lines and so an empty map, without an error.
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line == "code,estimate,margin") continue;
        std::istringstream fields(line);
        std::string code, estimate, margin;
        std::getline(fields, code, ',');
        std::getline(fields, estimate, ',');
        // Takes the rest of the line, so a surplus field lands in the margin, as "50,x", and gets
        // the line refused.
        std::getline(fields, margin);
        std::string why;
        std::optional<StrengthEstimate> read;
        if (FindStrength(code) == nullptr)
            why = "\"" + code + "\" is not a strength code";
        else if (estimates.count(code) != 0 || refused.count(code) != 0)
            why = "strength " + code + " is given twice";
        else
            read = ReadEstimateLine(estimate, margin, why);
        if (read) {
            estimates[code] = *read;
            continue;
        }
        // A level whose figure is in doubt shows none rather than a wrong one.
        DevLog("Strength estimates " + file.filename().string() + " line " +
               std::to_string(number) + " refused: " + why);
        if (FindStrength(code) != nullptr) {
            refused.insert(code);
            estimates.erase(code);
        }
    }
    return estimates;
}

// Gives "< 800" for an upper bound and the approximation sign before other figures; the margin is
// not shown.
std::string StrengthEstimateText(const StrengthEstimate& estimate) {
    return (estimate.upperBound ? "< " : "\u2248 ") + std::to_string(estimate.estimate);
}

std::string StrengthNameForGame(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->name : code);
}

// An unknown code falls back to the last level's name here, while StrengthNameForGame shows the
// code itself and StrengthNameForLists shows "AI".
std::string StrengthNameForReview(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->name : Strengths().back().name);
}

std::string StrengthNameForLists(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->name : "AI");
}

}  // namespace chess
