#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Position.h"

namespace chess {

class Board;
class BoardInputManager;
class ChessEngineManager;

// Steps a stored game back and forth on a board view without the game flow of the turn
// controller. Its own position, the board and the input's copy (when there is one) always show
// the same move. After each step the turn controller may evaluate the shown position.
class GamePlayBack {
public:
    // inputManager and engineManager may be null (a board that is only watched: no sound, no
    // evaluation).
    GamePlayBack(const std::string& moves, const std::string& timeUsage, std::int32_t initialTime,
                 std::int32_t timeIncrement, const std::string& difficulty, Board& board,
                 BoardInputManager* inputManager, ChessEngineManager* engineManager,
                 bool evalAfterChange);

    // The stored moves in playing order, up to the first one that is not legal. The time
    // entries are not needed for stepping.
    static std::vector<std::uint16_t> ConvertHistory(const std::string& movesString,
                                                     const std::string& timeUsageString,
                                                     std::int32_t initialTime,
                                                     std::int32_t timeIncrementG);

    void Next();
    void Previous();
    void First();
    void Last();
    // How many moves are not yet shown.
    int moveLeft() const { return static_cast<int>(moves.size()) - movePointer; }

    std::vector<std::uint16_t> moves;
    int movePointer = 0;
    Position playBackPosition;
    Board& board;
    BoardInputManager* inputManager;
    ChessEngineManager* engineManager;
    std::int32_t initialTime;
    std::string difficulty;
    bool evalAfterChange;

private:
    // One step without the report; false at the end.
    bool StepForward(bool animate);
    bool StepBack();
    void Redraw();
    // The shown position's last move highlighted and its king marked when in check.
    void MarkShownMove();
    void ReportPosition();
    void PlaySound(std::uint16_t move);
};

}  // namespace chess
