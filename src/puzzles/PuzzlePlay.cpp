#include "puzzles/PuzzlePlay.h"

#include "persistence/ChessGameDataManager.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/PuzzleText.h"
#include "rewards/GemsManager.h"
#include "rules/Move.h"
#include "rules/Position.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"
#include "table/GameTable.h"
#include "table/GameUI.h"

namespace chess {

PuzzlePlay::PuzzlePlay(platform::App& app, GameTable& table) : app_(app), table_(table) {
    table_.input->puzzleMove = [this](int from, int to, bool animate) {
        MakeHumanMove(from, to, animate);
    };
    table_.input->puzzleTurnMessage = [this] { OnMoveShown(); };
}

PuzzlePlay::~PuzzlePlay() {
    app_.routines.StopAll(this);
    table_.input->puzzleMove = nullptr;
    table_.input->puzzleTurnMessage = nullptr;
}

void PuzzlePlay::ShowTurnMessage() {
    const PuzzleText text =
        TurnMessage(table_.data.chessGameData.isHumanWhite, table_.board->whiteToMove);
    table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
}

void PuzzlePlay::OnMoveShown() {
    ShowTurnMessage();
    if (endsAfterReply_ && table_.board->whiteToMove == table_.data.chessGameData.isHumanWhite) {
        // Nothing is left to solve and nothing is paid, but the player moves on: an unchanged
        // batch position would show this puzzle for good.
        endsAfterReply_ = false;
        const PuzzleText text = PlayedOutMessage();
        table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
        PuzzleProgress::Advance();
        table_.gameUI->SetEndGame();
        table_.input->EndGame();
    }
}

void PuzzlePlay::MakeHumanMove(int from, int to, bool animate) {
    Board& board = *table_.board;
    BoardInputManager& input = *table_.input;
    // Only the squares count: any promotion piece on the right squares is right.
    const std::uint16_t expected = board.GetMove();
    const bool right =
        expected != 0 && Move::GetFrom(expected) == from && Move::GetTo(expected) == to;
    table_.engineManager->MakeMove(input.ConvertToMove(from, to));
    // A mate wins the position whatever the line goes on with: it is never wrong.
    const bool mates = table_.engineManager->chessEngine->centralPosition.gameState ==
                       Position::GameState::Checkmate;
    input.MakeMove(from, to, animate);
    if (mates) {
        Solved(from, to);
        return;
    }
    if (!right) {
        const PuzzleText text = WrongMoveMessage();
        table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
        Flash(to, platform::palette::WARNING);
        input.UnMakeMove();
        return;
    }
    const int last = static_cast<int>(board.movePuzzles.size()) - 1;
    if (board.moveCounter >= last) {
        Solved(from, to);
        return;
    }
    ++board.moveCounter;
    table_.engineManager->MakeAIMove(board.movePuzzles[static_cast<size_t>(board.moveCounter)]);
    if (board.moveCounter < last) {
        ++board.moveCounter;
    } else {
        // The line ends with this reply: the puzzle ends once it is shown.
        endsAfterReply_ = true;
    }
}

void PuzzlePlay::Solved(int from, int to) {
    const PuzzleText text = SolvedMessage();
    table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
    GemsManager::Instance().GiveGems(SOLVED_GEMS);
    PuzzleProgress::Advance();
    table_.gameUI->SetEndGame();
    table_.input->EndGame();
    Flash(from, platform::palette::ACCENT);
    Flash(to, platform::palette::ACCENT);
}

void PuzzlePlay::Flash(int square, platform::Color color) {
    Square* shown = table_.board->squares[static_cast<size_t>(square)].get();
    if (shown == nullptr || shown->quad == nullptr) return;
    shown->quad->color = color;
    app_.routines.After(this, FLASH_SECONDS, platform::TimeKind::Game, [this, square] {
        Square* again = table_.board->squares[static_cast<size_t>(square)].get();
        if (again != nullptr) again->Highlighted(again->IsHighlighted());
    });
}

}  // namespace chess
