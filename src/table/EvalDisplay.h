#pragma once

#include <cstdint>
#include <string>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class Board;
class BoardInputManager;
class ChessEngineManager;

// The vertical evaluation bar beside the board: the far part and the near part always add up to
// the full length, the score is written on the side that is ahead, and the recommended move
// below. It follows whatever the turn controller's current engine last reported.
class EvalDisplay {
public:
    static constexpr float barMaxHeight = 364.0f;

    // Builds the bar's nodes under parent (the bar's centre at the parent's origin); length is
    // the bar's full length in canvas units.
    EvalDisplay(platform::App& app, platform::Node& parent, float length = barMaxHeight);
    ~EvalDisplay();

    // The start routine: colours by orientation, then after 0.5 s the two loops.
    void Start(Board& board, ChessEngineManager& engineManager, BoardInputManager* input);
    bool CheckForChanges();
    bool AnimateBar();
    void UpdateDisplay(std::int32_t eval, const std::string& bestMove, std::uint16_t move,
                       bool whiteToMove);
    void UpdateEvalBar(std::int32_t score);
    static std::string FormatEval(std::int32_t score);

    platform::App& app;
    float barLength;
    platform::Node* root;
    platform::Quad* upperBar;
    platform::Quad* lowerBar;
    platform::Color whiteBarColor = platform::Color::Hex("#e8e6e3");
    platform::Color blackBarColor = platform::Color::Hex("#3a3733");
    platform::Color whiteEvalTextColor = platform::Color::Hex("#262421");
    platform::Color blackEvalTextColor = platform::Color::Hex("#e8e6e3");
    platform::Text* upperEvalText;
    platform::Text* lowerEvalText;
    platform::Text* bestMoveText;
    ChessEngineManager* engineManager = nullptr;
    Board* board = nullptr;
    BoardInputManager* inputManager = nullptr;
    std::uint16_t currentBestMove = 0;
    std::int32_t currentEval = 0;
    float upperTarget = barMaxHeight / 2;
    float lowerTarget = barMaxHeight / 2;

    float UpperLength() const { return upperBar->size.y; }
    float LowerLength() const { return lowerBar->size.y; }

private:
    void Place();
    bool shownOnce_ = false;
};

}  // namespace chess
