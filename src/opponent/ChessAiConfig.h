#pragma once

#include <cstdint>

namespace chess {

// The native engine bridge's settings. What a service records as it is used (the skill level,
// the depth, the delay) it keeps itself (ChessAiService); these are the values it starts with.
class ChessAiConfig {
public:
    // The skill level that a service's first NewGame sends.
    static constexpr const char* SF_SKILL_LEVEL = "19";
    static constexpr std::int32_t SF_SEARCH_DEPTH = 12;
    static constexpr std::int32_t SF_DELAY = 200;
    static constexpr const char* SF_MULTIPV = "10";
    static constexpr const char* SF_CONTEMPT = "100";
    static constexpr const char* SF_PONDER = "false";
    static constexpr std::int32_t SF_SEARCH_HINT = 12;
};

}  // namespace chess
