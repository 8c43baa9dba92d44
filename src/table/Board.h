#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "rules/FEN.h"
#include "table/BoardTheme.h"
#include "table/Piece.h"
#include "table/Square.h"

namespace chess {

class BoardInputManager;
class ChessEngineManager;
class ChessGameDataManager;
class GameUI;
class MovesViewer;

// The board view: 64 squares, the piece sprites, labels, highlights, legal-move markers and the
// hint arrow. It knows no rules; it mirrors the central position of the turn controller and is
// told which moves to show. It also carries the facts of the screen the other parts read:
// orientation, who is human, the mode, who answers the player and the clock setting.
//
// Board-local units: one square is 1 x 1 and the board spans -4..4 on both axes, y upwards. The
// board node's scale is the canvas size of a square (its y scale negative, as the canvas grows
// downwards).
class Board {
public:
    // The per-screen settings of a board.
    struct Settings {
        bool useClock = true;
        bool autoPremutateBoard = true;
        // Off: the board never asks the computer for a move (a replay is only watched).
        bool playsTurns = true;
        // Off: the screen answers the player's moves itself (a scripted line, through the
        // input's onPlayerMove); the computer is never asked for a move.
        bool computerAnswers = true;
        // The player plays the side that does not move first in the start position.
        bool playerMovesSecond = false;
        // The position the game starts from; empty: the start of a game.
        std::string startFen;
        float pieceScale = 0.92f;
    };

    Board(platform::App& app, platform::Node& boardNode, Settings settings);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // The set-up steps when the screen is created: reads the carried game data (null for a
    // preview board), starts the clock, sets the title, orientation and the start position.
    void SetUp(ChessGameDataManager* data, const std::string& sceneName);
    void InitBoard();
    void GenerateBoard();
    void DestroyBoard();
    // placement: the piece-placement field of a FEN.
    void LoadFEN(const std::string& placement, bool reGenBoard);
    void LoadPosition(ChessGameDataManager& chessGameDataManager);
    void MakeMove(std::uint16_t move, bool animate);
    void TakeBack(bool isTwoStep);
    void EnableArrow(platform::Vec2 start, platform::Vec2 end);
    void DisableArrow();
    void DrawArrow2D(platform::Vec2 start, platform::Vec2 end, float lineWidth, float headSize,
                     platform::Color color, bool flatHead, float zPos);
    void SetShowPiece(bool isShow);
    // The per-frame callback: draws a pending arrow.
    void Update();

    // The canvas point of a square's centre (for taps), and the square under a canvas point.
    platform::Vec2 SquareCanvasCenter(int square) const;
    platform::Vec2 LocalToCanvas(platform::Vec2 local) const;
    bool ArrowShown() const;
    // Stops every piece animation (LoadFEN does it before redrawing).
    void StopAnimations();
    // After a take-back: the last-move highlight shows the central position's last move, or
    // nothing at the start.
    void ShowLastMoveOfCentral();
    // The input's copy replays the central game from its start, so it keeps the moves for
    // notation.
    void ReplayCentralOnInput();

    platform::App& app;
    std::string fenDefault = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    std::string fenString = fenDefault;
    FEN fen{fenDefault};
    bool whiteBottom = true;
    bool hvh = false;
    bool whiteHumman = true;
    bool useClock = true;
    bool playsTurns = true;
    bool computerAnswers = true;
    bool playerMovesSecond = false;
    std::string startFen;
    bool autoPremutateBoard = true;
    bool whiteToMove = true;
    int themeType = 0;
    platform::Quad* boardFront = nullptr;
    platform::Node* boardNode;
    platform::Node* squareParentContainer = nullptr;
    platform::Node* boardAnnotationCanvasTransform = nullptr;
    platform::Node* pieceContainer = nullptr;
    static constexpr std::array<const char*, 8> fileAnnotations = {"a", "b", "c", "d",
                                                                   "e", "f", "g", "h"};
    static constexpr std::array<const char*, 8> rankAnnotations = {"1", "2", "3", "4",
                                                                   "5", "6", "7", "8"};
    std::shared_ptr<platform::SpriteAtlas> pieceAtlas;
    float pieceScale = 0.92f;
    std::array<std::unique_ptr<Square>, 64> squares;
    std::array<std::unique_ptr<Piece>, 64> pieces;
    ChessEngineManager* engineManager = nullptr;
    BoardInputManager* inputManager = nullptr;
    GameUI* gameUI = nullptr;
    MovesViewer* movesViewer = nullptr;
    ChessGameDataManager* chessGameDataManager = nullptr;
    platform::Color rarestCol{1.0f, 170.0f / 255.0f, 0.0f, 0.8f};
    bool canDrawArrow = false;
    platform::Mesh* arrowObject = nullptr;
    platform::Vec2 start;
    platform::Vec2 end;

    // What the labels and markers are made with, read when the squares are made.
    bool coordinatesOn = true;
    bool legalMovesOn = true;

    // The key of the piece animations among the app's routines.
    const void* AnimationOwner() const { return &pieces; }
};

}  // namespace chess
