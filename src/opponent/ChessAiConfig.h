#pragma once

#include <cstdint>
#include <string>

namespace chess {

// Settings shared by the native engine bridge and its per-screen service. Written and read on
// the screen thread only.
class ChessAiConfig {
public:
    // The skill level that the next NewGame sends.
    static inline std::string SF_SKILL_LEVEL = "19";
    // Depth of the last move request.
    static inline std::int32_t SF_SEARCH_DEPTH = 12;
    // The delay argument of the last service call; recorded only.
    static inline std::int32_t SF_DELAY = 200;
    static constexpr const char* SF_MULTIPV = "10";
    static constexpr const char* SF_CONTEMPT = "100";
    static constexpr const char* SF_PONDER = "false";
    static constexpr std::int32_t SF_SEARCH_HINT = 12;
};

}  // namespace chess
