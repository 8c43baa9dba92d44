#pragma once

namespace chess {

class ChessEngineManager;
struct UciInfoLine;

// Writes the native engine's last search report into the engine-details texts of the turn
// controller: score, nodes and speed, time, depth and selective depth, the line of play, hash
// use. The zobrist key, FEN, game state and game text stay the controller's own.
void WriteNativeSearchLabels(ChessEngineManager& manager, const UciInfoLine& info);

}  // namespace chess
