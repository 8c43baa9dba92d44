/*
 * Resets the game data that screens hand to one another, either wholly or only in the parts a
 * rematch must not inherit.
 */
#include "persistence/ChessGameDataManager.h"

#include "platform/settings/KeptObjects.h"

namespace chess {

ChessGameDataManager& ChessGameDataManager::Instance() {
    return platform::Kept<ChessGameDataManager>();
}

void ChessGameDataManager::ClearData() { chessGameData = ChessGameData{}; }

void ChessGameDataManager::ClearDataForNewGame() {
    chessGameData.gameResult.clear();
    chessGameData.gameResultCode.clear();
    chessGameData.moves.clear();
    chessGameData.timeUsage.clear();
    chessGameData.runningTurnUsed = 0.0f;
    // A kept id would tie the new game to the previous one's finished-games row.
    chessGameData.archivedGameID = 0;
    chessGameData.newGame = true;
}

}  // namespace chess
