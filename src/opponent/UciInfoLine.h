#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chess {

// The figures of one search report of a UCI engine ("info depth 12 seldepth 18 score cp 31
// nodes ... nps ... hashfull ... time ... pv e2e4 e7e5"). Absent fields stay 0 / empty.
struct UciInfoLine {
    int depth = 0;
    int selDepth = 0;
    int multiPv = 1;
    bool mate = false;  // score is moves to mate (negative: being mated) instead of centipawns
    int score = 0;
    std::int64_t nodes = 0;
    std::int64_t nps = 0;
    int hashFull = 0;  // per mille
    std::int64_t timeMs = 0;
    std::string pv;  // coordinate moves, one blank between them
};

// Reads a search report; nullopt for any other line (bestmove, "info string ...", a report
// without a depth) or a field whose number does not read.
std::optional<UciInfoLine> ReadUciInfoLine(std::string_view line);

}  // namespace chess
