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

// The players' names for the export: the first profile for the local side, the computer's
// strength name or "Opponent" for the other.
struct PgnNames {
    std::string white;
    std::string black;
};
PgnNames NamesForPgn(const ChessGameData& game);

// "Import PGN": the game on the clipboard is added to the first profile's game history. A toast
// tells what happened; bad input names its first bad token and stores nothing. True when a
// game was stored.
bool ImportPgnFromClipboard(platform::App& app);

}  // namespace chess
