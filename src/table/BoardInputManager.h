#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/App.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

class Board;
class ChessEngineManager;
class ChessGameDataManager;
class GameUI;
class Piece;
class Square;

// Turns taps on the board into moves, and shows every move (the player's and the computer's) on
// the board view with its sound, highlight, clock switch and move-log line. It keeps its own copy
// of the game for legality checks and notation; the turn controller keeps the central one.
class BoardInputManager {
public:
    enum class MousePieceMovementState { None = 0, Selected = 1, Dragging = 2 };

    explicit BoardInputManager(platform::App& app);

    void InitVariables();
    // The per-frame callback: reads a press of this frame.
    void Update();
    void Select(int squareIndex);
    void Deselect();
    void ShowLegalMoves(int from);
    void HideLegalMoves();
    void TryToMakeMove(int from, int to, bool animate);
    void OnPromotionQueen(int from, int to, int promotion, bool animate);
    void OnPromotionKnight(int from, int to, int promotion, bool animate);
    void OnPromotionRook(int from, int to, int promotion, bool animate);
    void OnPromotionBishop(int from, int to, int promotion, bool animate);
    void MakeHumanMove(int from, int to, bool animate);
    void MakeMove(int from, int to, bool animate);
    void EndGame();
    // Marks the from and to squares of the last move shown (when that setting is on), after
    // clearing the previous pair; a negative square clears only.
    void HighlightLastMove(int from, int to);
    // Marks the king of the side to move in the local position when it is in check.
    void ShowCheck();
    bool IsLegal(int from, int to);
    std::uint16_t ConvertToMove(int from, int to);
    bool CanPromotion(int from, int to) const;
    bool IsCapture(int to) const;
    bool KingInCheck(bool whiteKing);
    int GetIndexUnderMouse() const;
    int GetIndexFromCoordinates(float x, float y) const;
    void PlayMoveSound(std::uint16_t move);

    platform::App& app;
    bool interactable = true;
    bool takeHumanInpuit = true;
    Board* parrentBoard = nullptr;
    ChessEngineManager* engineManager = nullptr;
    GameUI* gameUI = nullptr;
    ChessGameDataManager* chessGameDataManager = nullptr;
    float globalSquareLength = 1.0f;
    MousePieceMovementState movementState = MousePieceMovementState::None;
    Piece* selectedPiece = nullptr;
    Square* highlightedSquare = nullptr;
    std::array<Square*, 2> lastMoveSquares{nullptr, nullptr};
    std::vector<Square*> showingLegalMove;
    Position localPosition;
    MoveGenerator moveGenerator;
    bool logMoveToDisplay = true;
    int flagPromotion = -1;
    // Set by a screen that answers the player itself (a scripted line): the player's legal move
    // goes there instead of to the turn controller.
    std::function<void(int from, int to, bool animate)> onPlayerMove;
    // After every move shown.
    std::function<void()> onMoveShown;

private:
    int checkedSquare_ = -1;
    // The tap state machine for a press of this frame.
    void ReadPress();
    // A press held on the selected piece: the piece follows the pointer and is dropped where
    // the press ends (a legal target plays the move, anywhere else puts it back).
    void FollowDrag();
    bool PlayersPiece(const Piece& piece) const;
    MoveList LocalLegalMoves();

    int dragFrom_ = -1;  // the square of a press that may become a drag, or -1
};

}  // namespace chess
