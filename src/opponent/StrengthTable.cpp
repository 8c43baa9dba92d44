#include "opponent/StrengthTable.h"

#include <fstream>
#include <sstream>

namespace chess {

const std::array<StrengthLevel, STRENGTH_COUNT>& Strengths() {
    using Engine = StrengthLevel::Engine;
    static constexpr std::array<StrengthLevel, STRENGTH_COUNT> levels = {{
        {"0", "Beginner", "AI", Engine::Own, 0, 0, 0.5f, 1.25f, 0, 2},
        {"1", "Easy", "Week AI", Engine::Own, 0, 0, 0.5f, 1.25f, 4, 4},
        {"2", "Medium", "Normal AI", Engine::Native, 0, 0, 0, 0, 0, 6},
        {"3", "Hard", "Strong AI", Engine::Native, 19, 8, 0, 0, 0, 8},
        {"4", "Master", "AI", Engine::Native, 19, 12, 0, 0, 0, 10},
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
        return range(0, 3) == 1;
    }
    if (level.code == "1") return range(0, 20) == 0;
    return false;
}

std::map<std::string, StrengthEstimate> ReadStrengthEstimates(const std::filesystem::path& file) {
    std::map<std::string, StrengthEstimate> estimates;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, estimate, margin;
        if (!std::getline(fields, code, ',') || !std::getline(fields, estimate, ',') ||
            !std::getline(fields, margin) || FindStrength(code) == nullptr)
            continue;
        try {
            std::size_t used = 0;
            StrengthEstimate read{std::stoi(estimate, &used), 0};
            if (used != estimate.size()) continue;
            read.margin = std::stoi(margin, &used);
            if (used != margin.size()) continue;
            estimates[code] = read;
        } catch (const std::exception&) {
        }
    }
    return estimates;
}

std::string StrengthNameForGame(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->name : code);
}

std::string StrengthNameForReview(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->name : Strengths().back().name);
}

std::string StrengthNameForLists(std::string_view code) {
    const StrengthLevel* level = FindStrength(code);
    return std::string(level != nullptr ? level->listName : "AI");
}

}  // namespace chess
