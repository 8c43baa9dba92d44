/*
 * Keeps one carried game record, built on the first Instance() call, and resets it either wholly
 * or, for a rematch, in part.
 */
#include "persistence/ChessGameDataManager.h"

namespace chess {

ChessGameDataManager& ChessGameDataManager::Instance() {
    static ChessGameDataManager manager;
    return manager;
}

void ChessGameDataManager::ClearData() { chessGameData = ChessGameData{}; }

void ChessGameDataManager::ClearDataForNewGame() {
    chessGameData.gameResult.clear();
    chessGameData.gameResultCode.clear();
    chessGameData.moves.clear();
    chessGameData.timeUsage.clear();
    chessGameData.newGame = true;
}

}  // namespace chess
