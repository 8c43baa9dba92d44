#pragma once

#include <span>
#include <string>

#include "persistence/ChessGameData.h"
#include "platform/App.h"
#include "rules/GameAnalysis.h"

namespace chess {

// "Export PGN": the game as standard PGN (with the analysis where there is one) copied to the
// clipboard and offered to other apps as a .pgn file, with a toast saying so.
void ExportPgn(platform::App& app, const ChessGameData& game,
               std::span<const PositionEvaluation> evaluations);

// The players' names for the export: the game's profile (the first one when the game names
// none) for the local side, the computer's strength name or "Opponent" for the other.
struct PgnNames {
    std::string white;
    std::string black;
};
PgnNames NamesForPgn(const ChessGameData& game);

}  // namespace chess
