/*
 * Replays a stored game on a board of its own, checking each move against the legal moves of the
 * position reached so far.
 */
#include "persistence/ReplayMoves.h"

#include <string>

#include "persistence/GameRecordEncoding.h"
#include "rules/DevLog.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

std::vector<std::uint16_t> ReadLegalMoves(std::string_view storedMoves) {
    std::vector<std::uint16_t> moves = ReadMoves(storedMoves);
    Position position;
    MoveGenerator generator;
    for (size_t n = 0; n < moves.size(); ++n) {
        if (!generator.GenerateLegalMoves(position, position.ColorToMove()).Contains(moves[n])) {
            DevLog("Replay: move " + std::to_string(n + 1) + " (" + std::to_string(moves[n]) +
                   ") is not legal; the game is shown up to the move before it");
            // If the third of five moves is illegal, n is 2: the log names move 3 and two moves
            // remain.
            moves.resize(n);
            break;
        }
        position.MakeMove(moves[n]);
    }
    return moves;
}

}  // namespace chess
