#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Math.h"
#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzleChoice.h"
#include "puzzles/PuzzleText.h"

namespace chess {

class GameTable;

// One puzzle played on the game table: the table's input hands each move of the player here,
// where it is checked against the line; the line's replies are scheduled on the turn
// controller, a wrong move is shown and taken back, a move that mates or the line's last move
// solves the puzzle (10 gems, the stored batch position advances). The hint shows the line's
// move.
class PuzzlePlay {
public:
    static constexpr int SOLVED_GEMS = 10;
    static constexpr float FLASH_SECONDS = 0.5f;
    static constexpr float TAKE_BACK_SECONDS = 0.5f;

    // The table is set up for a scripted line (PuzzleTableOptions) and not yet started. A
    // daily puzzle pays gems and moves the stored batch on; a custom one changes the player's
    // rating; a race puzzle only tells the race (onSolved, onWrongMove).
    PuzzlePlay(platform::App& app, GameTable& table, const Puzzle& puzzle,
               PuzzleChoice::Kind kind = PuzzleChoice::Kind::Daily);
    ~PuzzlePlay();
    PuzzlePlay(const PuzzlePlay&) = delete;
    PuzzlePlay& operator=(const PuzzlePlay&) = delete;

    // Once the table has started: the opponent's move that sets the puzzle, after the turn
    // controller's usual pause, and the turn message.
    void Start();
    // A legal move of the player's own piece.
    void MakeHumanMove(int from, int to, bool animate);
    // The turn message for the side to move.
    void ShowTurnMessage();
    // After a move is shown or taken back: the turn message, and the end of a line whose last
    // move, the opponent's reply, is now on the board.
    void OnMoveShown();
    // The move the line expects now, as a move of the central position; 0 when none matches.
    std::uint16_t GetMove() const;
    // Half a second after a wrong move was shown, it is taken back.
    void UnMakeMove();
    // Nothing more is played: the board closes, no take-back or reply is pending.
    void Close();

    std::function<void()> onSolved;
    std::function<void()> onWrongMove;

    // The line as coordinate move texts, the opponent's move first; the index of the next move
    // to be played.
    std::vector<std::string> movePuzzles;
    int rating = 0;
    int moveCounter = 0;

private:
    void TakeBackWrongMove();
    void Solved(int from, int to);
    // The end of the puzzle, solved or played through: the message, the reward or the rating,
    // the motifs in the title, the board closed.
    void Ended(const PuzzleText& daily);
    // A rated puzzle counts once: lost at the first wrong move or hint, else won when solved.
    void Rate(bool won);
    void Flash(int square, platform::Color color);

    platform::App& app_;
    GameTable& table_;
    Puzzle puzzle_;
    PuzzleChoice::Kind kind_;
    bool endsAfterReply_ = false;
    bool counted_ = false;
    std::string ratingChange_;
};

}  // namespace chess
