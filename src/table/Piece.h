#pragma once

#include <memory>

#include "platform/Atlas.h"

namespace chess {

class Board;

// One piece drawn on a board view: a sprite that moves, fades out or changes into another piece.
// Its animations run as routines of the board and stop when the piece is gone.
class Piece {
public:
    enum class Color { Black = 0, White = 1 };
    enum class Type { Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5 };
    struct PieceType {
        Color color = Color::White;
        Type type = Type::Pawn;
    };

    Piece(Board& parrentBoard, PieceType pieceType, int file, int rank);
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    void Move(int file, int rank, bool animate, float animationDuration);
    void Promote(Type to, bool animate, float animationDuration);
    // The sprite fades and goes; the piece object itself may be dropped at once.
    void Destroy(bool animate, float animationDuration);
    void ResetPosition();
    platform::SpriteRef GetSprite(PieceType type) const;
    platform::Vec2 GetLocalCenter(int file, int rank) const;

    Board* parrentBoard;
    PieceType pieceType;
    int file;
    int rank;
    platform::Sprite* piece;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int slide_ = 0;
    bool sliding_ = false;
};

}  // namespace chess
