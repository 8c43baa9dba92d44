/*
 * Replays a decoded move list by making and unmaking moves on playBackPosition, the board view
 * and, when there is one, the input's localPosition. The shared state is movePointer, the number
 * of moves already made: moves[movePointer] is the next move and moves[movePointer - 1] the last
 * one shown. StepForward and StepBack change only pointer and positions. The public commands call
 * them, then redraw if needed, mark the move, ask for an evaluation and play a sound, in that
 * order.
 */
#include "table/GamePlayBack.h"

#include "persistence/ReplayMoves.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"

namespace chess {

// The board is held by reference and the other two by plain pointer, so they must outlive the
// playback.
GamePlayBack::GamePlayBack(const std::string& storedMoves, const std::string& timeUsage,
                           std::int32_t initial, std::int32_t timeIncrement,
                           const std::string& strength, Board& boardView, BoardInputManager* input,
                           ChessEngineManager* engine, bool evaluate)
    : moves(ConvertHistory(storedMoves, timeUsage, initial, timeIncrement)),
      board(boardView),
      inputManager(input),
      engineManager(engine),
      initialTime(initial),
      difficulty(strength),
      evalAfterChange(evaluate) {}

std::vector<std::uint16_t> GamePlayBack::ConvertHistory(const std::string& movesString,
                                                        const std::string&, std::int32_t,
                                                        std::int32_t) {
    // Reading stops at the first illegal move, so the length of this list, not of the stored text,
    // bounds movePointer.
    return ReadLegalMoves(movesString);
}

bool GamePlayBack::StepForward(bool animate) {
    if (movePointer >= static_cast<int>(moves.size())) return false;
    const std::uint16_t move = moves[static_cast<size_t>(movePointer)];
    playBackPosition.MakeMove(move);
    board.MakeMove(move, animate);
    if (inputManager != nullptr) inputManager->localPosition.MakeMove(move);
    ++movePointer;
    return true;
}

// Leaves the board view untouched, so a caller must follow it with Redraw.
bool GamePlayBack::StepBack() {
    if (movePointer <= 0) return false;
    // Lowered first so that it indexes the move to take back: from 5 it becomes 4, and moves[4],
    // the fifth move, is unmade.
    --movePointer;
    const std::uint16_t move = moves[static_cast<size_t>(movePointer)];
    playBackPosition.UnmakeMove(move);
    if (inputManager != nullptr) inputManager->localPosition.UnmakeMove(move);
    return true;
}

void GamePlayBack::Redraw() {
    const FEN fen(playBackPosition.GetFEN());
    board.LoadFEN(fen.piecePlacment, false);
    // LoadFEN gets only the piece placement, so the side to move has to be set separately.
    board.whiteToMove = playBackPosition.WhiteToMove();
}

void GamePlayBack::PlaySound(std::uint16_t move) {
    if (inputManager != nullptr) inputManager->PlayMoveSound(move);
}

void GamePlayBack::MarkShownMove() {
    if (inputManager == nullptr) return;
    if (movePointer > 0) {
        const std::uint16_t last = moves[static_cast<size_t>(movePointer - 1)];
        inputManager->HighlightLastMove(Move::GetFrom(last), Move::GetTo(last));
    } else {
        // At the initial position there is no last move, and -1 stands for no square.
        inputManager->HighlightLastMove(-1, -1);
    }
    inputManager->ShowCheck();
}

void GamePlayBack::ReportPosition() {
    if (!evalAfterChange || engineManager == nullptr) return;
    const Position& shown =
        inputManager != nullptr ? inputManager->localPosition : playBackPosition;
    engineManager->EvaluatePosition(shown.GetFEN());
}

void GamePlayBack::Next() {
    if (!StepForward(true)) return;
    MarkShownMove();
    ReportPosition();
    // The pointer has already advanced, so the move just made lies one behind it.
    PlaySound(moves[static_cast<size_t>(movePointer - 1)]);
}

void GamePlayBack::Previous() {
    if (!StepBack()) return;
    Redraw();
    MarkShownMove();
    ReportPosition();
    // After a step back the pointer rests on the move that was taken back.
    PlaySound(moves[static_cast<size_t>(movePointer)]);
}

void GamePlayBack::First() {
    if (movePointer == 0) return;
    // Overwritten on each step, so it ends as moves[0], the last move to be unmade.
    std::uint16_t last = 0;
    while (StepBack()) last = moves[static_cast<size_t>(movePointer)];
    // One redraw and one sound for the whole jump rather than a burst of them.
    Redraw();
    MarkShownMove();
    ReportPosition();
    PlaySound(last);
}

void GamePlayBack::Last() {
    // Also covers an empty list, for which moves.back() below would be invalid.
    if (moveLeft() == 0) return;
    while (StepForward(false)) {
    }
    // Many moves at once: the board is drawn from the final position instead of sliding
    // pieces along several paths at the same time.
    Redraw();
    MarkShownMove();
    ReportPosition();
    PlaySound(moves.back());
}

}  // namespace chess
