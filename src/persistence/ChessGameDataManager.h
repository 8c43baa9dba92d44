#pragma once

#include "persistence/ChessGameData.h"

namespace chess {

// Holds the carried game data for the whole run; every screen reaches the app's instance.
class ChessGameDataManager {
public:
    static ChessGameDataManager& Instance();

    // Every field false, 0 or empty.
    void ClearData();
    // Empties the result, moves and time usage and marks a new game; keeps opponent, colours,
    // time control and title for playing again.
    void ClearDataForNewGame();

    ChessGameData chessGameData;
};

}  // namespace chess
