#pragma once

#include "platform/App.h"
#include "platform/Math.h"

namespace chess {

class GameTable;

// The puzzle branch of the board input on the puzzle screen: each move of the player is checked
// against the solution, the replies are scheduled on the turn controller, a wrong move is shown
// and taken back, and a solved puzzle pays 10 gems and advances the stored batch position.
class PuzzlePlay {
public:
    static constexpr int SOLVED_GEMS = 10;
    static constexpr float FLASH_SECONDS = 0.5f;

    PuzzlePlay(platform::App& app, GameTable& table);
    ~PuzzlePlay();
    PuzzlePlay(const PuzzlePlay&) = delete;
    PuzzlePlay& operator=(const PuzzlePlay&) = delete;

    // A legal move of the player's own piece.
    void MakeHumanMove(int from, int to, bool animate);
    // The turn message for the side to move.
    void ShowTurnMessage();
    // After a move is shown or taken back: the turn message, and the end of a line whose last
    // move, the opponent's reply, is now on the board.
    void OnMoveShown();

private:
    void Solved(int from, int to);
    void Flash(int square, platform::Color color);

    platform::App& app_;
    GameTable& table_;
    bool endsAfterReply_ = false;
};

}  // namespace chess
