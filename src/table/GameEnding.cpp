// How the turn controller ends a game: a fallen flag, a resignation, a move that decides it; each
// goes through the one outcome judge and is finished once.
#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"
#include "table/GameResultInfoDisplayManager.h"
#include "table/GameUI.h"

namespace chess {

void ChessEngineManager::EndGame() {
    Position& central = chessEngine->centralPosition;
    if (central.clock) central.clock->StopClock();
    CancelOwnSearch();
    if (inputManager != nullptr) inputManager->EndGame();
}

bool ChessEngineManager::WatchClock() {
    const Position& central = chessEngine->centralPosition;
    // A game decided otherwise has no flag left to fall.
    if (outcome.IsOver() || central.gameState != Position::GameState::OnGoing || !central.clock)
        return false;
    const GameOutcome judged = JudgeOutcome(central);
    if (judged.reason != GameOutcome::Reason::OutOfTime) return true;
    EndGame();
    FinishGame(judged, false);
    return false;
}

void ChessEngineManager::SurrenderHuman() {
    if (outcome.IsOver()) return;
    const Position& central = chessEngine->centralPosition;
    const bool twoPlayers = board != nullptr && board->hvh;
    const bool whiteGivesUp =
        twoPlayers ? central.WhiteToMove() : (board == nullptr || board->whiteHumman);
    EndGame();
    FinishGame(JudgeOutcome(central, whiteGivesUp ? Position::White : Position::Black), false);
}

void ChessEngineManager::FinishGame(const GameOutcome& ended, bool decidedByMove) {
    if (outcome.IsOver() || !ended.IsOver()) return;
    outcome = ended;
    chessEngine->centralPosition.gameState = ended.State();
    if (chessGameDataManager != nullptr) {
        const GameResultText fields = WriteOutcome(ended);
        chessGameDataManager->chessGameData.gameResult = fields.gameResult;
        chessGameDataManager->chessGameData.gameResultCode = fields.gameResultCode;
    }
    if (resultDisplay != nullptr) resultDisplay->UpdateDisplay(ended, true);
    if (gameUI != nullptr && (!decidedByMove || inputManager == nullptr))
        gameUI->ArchiveFinishedGame();
}

}  // namespace chess
