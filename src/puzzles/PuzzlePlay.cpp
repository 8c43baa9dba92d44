/*
 * Runs one puzzle on a game table by comparing the player's moves with a scripted line and playing
 * the replies from it. The constructor hooks into the table's input and hint, Start plays the
 * opponent's first move, and MakeHumanMove then solves, rejects or continues. Endings go through
 * Ended, which treats daily, custom and race puzzles differently. While the player is to move,
 * moveCounter points at the move expected next.
 */
#include "puzzles/PuzzlePlay.h"

#include "persistence/ChessGameDataManager.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/PuzzleRating.h"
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

PuzzlePlay::PuzzlePlay(platform::App& app, GameTable& table, const Puzzle& puzzle,
                       PuzzleChoice::Kind kind)
    : movePuzzles(puzzle.moves),
      rating(puzzle.rating),
      app_(app),
      table_(table),
      puzzle_(puzzle),
      kind_(kind) {
    table_.input->onPlayerMove = [this](int from, int to, bool animate) {
        MakeHumanMove(from, to, animate);
    };
    table_.input->onMoveShown = [this] { OnMoveShown(); };
    table_.gameUI->scriptedHint = [this] {
        // Zero means there is no move to hint at. Otherwise the hint counts as a failed attempt in
        // a custom puzzle, before the move is given away.
        if (GetMove() == 0) return std::string();
        Rate(false);
        return movePuzzles[static_cast<size_t>(moveCounter)];
    };
}

// The table must outlive this object, since its hooks are cleared here. They and the delayed
// routines capture this and would otherwise call into a destroyed object.
PuzzlePlay::~PuzzlePlay() {
    app_.routines.StopAll(this);
    table_.input->onPlayerMove = nullptr;
    table_.input->onMoveShown = nullptr;
    table_.gameUI->scriptedHint = nullptr;
}

void PuzzlePlay::Start() {
    ShowTurnMessage();
    if (movePuzzles.empty()) return;
    table_.engineManager->MakeAIMove(movePuzzles.front());
    moveCounter = 1;
}

void PuzzlePlay::ShowTurnMessage() {
    const PuzzleText text =
        TurnMessage(table_.data.chessGameData.isHumanWhite, table_.board->whiteToMove);
    table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
}

void PuzzlePlay::OnMoveShown() {
    ShowTurnMessage();
    // This hook also runs for the player's own move, when the other side is to move. Waiting for
    // the player's turn lets the reply appear before the puzzle ends.
    if (endsAfterReply_ && table_.board->whiteToMove == table_.data.chessGameData.isHumanWhite) {
        // Nothing is left to solve and nothing is paid, but the player moves on: an unchanged
        // batch position would show this puzzle for good.
        endsAfterReply_ = false;
        Ended(PlayedOutMessage());
    }
}

std::uint16_t PuzzlePlay::GetMove() const {
    if (moveCounter >= static_cast<int>(movePuzzles.size())) return 0;
    return table_.engineManager->ParseMoveFromString(movePuzzles[static_cast<size_t>(moveCounter)]);
}

void PuzzlePlay::MakeHumanMove(int from, int to, bool animate) {
    BoardInputManager& input = *table_.input;
    // Only the squares count: any promotion piece on the right squares is right.
    const std::uint16_t expected = GetMove();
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
    // moveCounter is left alone, so once the move is taken back the same move is expected again.
    if (!right) {
        Rate(false);
        if (onWrongMove) onWrongMove();
        const PuzzleText text = WrongMoveMessage();
        table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
        Flash(to, platform::palette::WARNING);
        UnMakeMove();
        return;
    }
    // With four moves, last is 3: the player's move 1 brings reply 2 and moves the counter to 3,
    // and the player's move 3 solves. With three moves, last is 2, so reply 2 ends the line and no
    // player move remains.
    const int last = static_cast<int>(movePuzzles.size()) - 1;
    if (moveCounter >= last) {
        Solved(from, to);
        return;
    }
    ++moveCounter;
    table_.engineManager->MakeAIMove(movePuzzles[static_cast<size_t>(moveCounter)]);
    if (moveCounter < last) {
        ++moveCounter;
    } else {
        // The line ends with this reply: the puzzle ends once it is shown.
        endsAfterReply_ = true;
    }
}

void PuzzlePlay::UnMakeMove() {
    app_.routines.After(this, TAKE_BACK_SECONDS, platform::TimeKind::Game,
                        [this] { TakeBackWrongMove(); });
}

void PuzzlePlay::TakeBackWrongMove() {
    table_.board->TakeBack(false);
    table_.gameUI->UnLogTurn(false);
    // A wrong move that drew (stalemate, say) closed the board; it is open again.
    table_.input->interactable = true;
    ShowTurnMessage();
}

void PuzzlePlay::Solved(int from, int to) {
    // Paid here and not in Ended, which also serves lines that run out on a reply.
    if (kind_ == PuzzleChoice::Kind::Daily) GemsManager::Instance().GiveGems(SOLVED_GEMS);
    Ended(SolvedMessage());
    Flash(from, platform::palette::ACCENT);
    Flash(to, platform::palette::ACCENT);
}

// The text passed in is shown only for a daily puzzle. For a custom one, Rate(true) does nothing
// if a hint or wrong move was already counted, and the message then shows that earlier rating
// change.
void PuzzlePlay::Ended(const PuzzleText& daily) {
    PuzzleText text = daily;
    if (kind_ == PuzzleChoice::Kind::Custom) {
        Rate(true);
        text = RatedEndMessage(ratingChange_);
    } else if (kind_ == PuzzleChoice::Kind::Daily) {
        PuzzleProgress::Advance();
    } else {
        text = RaceSolvedMessage();
    }
    table_.gameUI->LogTurnPuzzle(text.turn, text.quest);
    table_.gameUI->SetEndGame();
    table_.input->EndGame();
    // The race keeps its own title, so this returns before the puzzle title is set.
    if (kind_ == PuzzleChoice::Kind::Race) {
        if (onSolved) onSolved();
        return;
    }
    table_.gameUI->SetGameTitle(PuzzleTitle(rating, MotifNames(puzzle_)));
}

// Stops the pending take-back and flashes as well as the engine manager's routines, so that
// nothing delayed alters the board after it is closed.
void PuzzlePlay::Close() {
    app_.routines.StopAll(this);
    app_.routines.StopAll(table_.engineManager.get());
    table_.input->EndGame();
    table_.gameUI->SetHintInteractable(false);
}

void PuzzlePlay::Rate(bool won) {
    // Only the first verdict on a custom puzzle is recorded: a wrong move followed by the solution
    // stays a loss.
    if (kind_ != PuzzleChoice::Kind::Custom || counted_) return;
    counted_ = true;
    const auto [before, after] = PuzzleRating::Record(puzzle_, won);
    ratingChange_ = RatingChangeText(before, after);
}

void PuzzlePlay::Flash(int square, platform::Color color) {
    Square* shown = table_.board->squares[static_cast<size_t>(square)].get();
    if (shown == nullptr || shown->quad == nullptr) return;
    shown->quad->color = color;
    // Keeps the square's index and looks it up again when the time is up. Setting the highlight to
    // its current state brings back the colour that fits the square then, not the one it had
    // before the flash.
    app_.routines.After(this, FLASH_SECONDS, platform::TimeKind::Game, [this, square] {
        Square* again = table_.board->squares[static_cast<size_t>(square)].get();
        if (again != nullptr) again->Highlighted(again->IsHighlighted());
    });
}

}  // namespace chess
