#pragma once

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class Board;
class BoardInputManager;
class ChessEngineManager;
class GameDataDisplay;
class GameUI;

// Lays the game screen out on the portrait canvas (top bar, player panels, move strip, board,
// tabs with the move log, the buttons and the engine details) and starts the board.
class GameView {
public:
    // Canvas geometry of the board: centre and square size.
    static constexpr float BOARD_CENTER_X = 540.0f;
    static constexpr float BOARD_CENTER_Y = 792.0f;
    static constexpr float SQUARE_SIZE = 120.0f;

    struct Nodes {
        platform::Node* boardNode = nullptr;
        platform::Quad* boardFront = nullptr;
        platform::Text* gameTitle = nullptr;
        platform::Button* btnBack = nullptr;
        platform::Quad* upperTimeDisplayImage = nullptr;
        platform::Quad* lowerTimeDisplayImage = nullptr;
        platform::Text* upperTimeDisplay = nullptr;
        platform::Text* lowerTimeDisplay = nullptr;
        platform::Text* upperUsername = nullptr;
        platform::Text* lowerUsername = nullptr;
        platform::Node* thinking = nullptr;
        platform::ScrollView* movesStrip = nullptr;
        platform::Button* btnGame = nullptr;
        platform::Button* btnEngineDetails = nullptr;
        platform::Node* gameDisplay = nullptr;
        platform::Node* engineDetailsDisplay = nullptr;
        platform::ScrollView* moveLog = nullptr;
        platform::Button* btnUndo = nullptr;
        platform::Button* btnHint = nullptr;
        platform::Button* btnSurrender = nullptr;
        platform::Button* btnSave = nullptr;
        platform::Button* btnCopyFen = nullptr;
        platform::Button* btnCopyPgn = nullptr;
        platform::Button* btnRewardVideo = nullptr;
        platform::Button* btnNewGame = nullptr;
        platform::Button* btnReview = nullptr;
        platform::Button* btnNextPuzzle = nullptr;
        platform::Button* btnShare = nullptr;
        platform::Node* progressIndicator = nullptr;
        // The engine-details labels, in the order of the turn controller's fields.
        platform::Text* debugLabels[11] = {};
    };

    static Nodes Build(platform::App& app, platform::Node& root);
    // Screen start: the banner, then the input and the board.
    static void Start(platform::App& app, Board& board, BoardInputManager* input);
};

}  // namespace chess
