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

// "PGN": the game as far as `soFar` holds it, as the standard PGN "Export PGN" writes (without the
// analysis; a game still going ends with "*"), copied to the clipboard with a toast.
void CopyPgn(platform::App& app, const ChessGameData& soFar);

// The carried game cut to its first `count` moves and their times; a game cut short has no result.
ChessGameData FirstMovesOf(const ChessGameData& game, std::size_t count);

// The players' names for the export: the game's profile (the first one when the game names
// none) for the local side, the computer's strength name or "Opponent" for the other. When the
// profiles could not be read the local side is "Player" and profileRead is false.
struct PgnNames {
    std::string white;
    std::string black;
    bool profileRead = true;
};
PgnNames NamesForPgn(const ChessGameData& game);

}  // namespace chess
