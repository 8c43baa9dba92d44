/*
 * Turns a finished search of the own engine into the move it plays. OwnEngineMove may swap the
 * searched move for an earlier iteration's, then lets PlaysRandomMove override it, and otherwise
 * checks it against the legal list. The random draws come from functions the caller passes in.
 */
#include "opponent/OwnEngineTurn.h"

#include "rules/DevLog.h"
#include "rules/Move.h"

namespace chess {

float OwnSearchSeconds(const StrengthLevel& level, const RandomSeconds& draw) {
    return draw(level.ownSecondsMin, level.ownSecondsMax);
}

std::uint16_t ShallowerIterationMove(const std::vector<std::uint16_t>& iterationMoves, int depth) {
    const int n = static_cast<int>(iterationMoves.size());
    if (n == 0) return 0;
    if (n < depth + 1) return iterationMoves[0];
    // With 6 iterations and depth 4 this is index 1; depth 0 would give the last iteration.
    return iterationMoves[static_cast<size_t>(n - depth - 1)];
}

std::uint16_t RandomLegalMove(const MoveList& legal, const RandomRange& range) {
    const int n = legal.size();
    if (n < 1) return 0;
    // The upper bound is exclusive: for three moves range(0, 2) gives 0 or 1.
    const int r = n == 1 ? 0 : range(0, n - 1);
    return legal[r];
}

OwnEngineChoice OwnEngineMove(const StrengthLevel& level, std::uint16_t searched,
                              const std::vector<std::uint16_t>& iterationMoves,
                              const MoveList& legal, const RandomRange& range) {
    if (level.shallowerIteration > 0)
        searched = ShallowerIterationMove(iterationMoves, level.shallowerIteration);
    if (PlaysRandomMove(level, range)) {
        const std::uint16_t move = RandomLegalMove(legal, range);
        DevLog("Random Move");
        return {move, true};
    }
    if (legal.Contains(searched)) return {searched, false};
    if (legal.empty()) return {};
    DevLog(std::string("Own engine found no move (") + std::to_string(searched) +
           "); playing the first legal move");
    return {legal[0], false};
}

}  // namespace chess
