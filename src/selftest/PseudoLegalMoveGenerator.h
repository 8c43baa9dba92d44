#pragma once

#include <cstdint>

#include "rules/MoveList.h"
#include "rules/Pieces.h"

namespace chess {

class Position;

// A second, deliberately simple move generator, the independent reference for MoveGenerator:
// it lists the moves the pieces can make by their movement rules, and keeps the legal ones by
// making each move and testing whether the mover's king is attacked.
class PseudoLegalMoveGenerator {
public:
    PseudoLegalMoveGenerator() = default;

    void InitMoveGenGenerateMoveseration(Position& position, bool includeQuietMoves);
    // Pawns (captures, en passant, pushes), knights, bishops, rooks, queens, king, castling.
    // Returns the reused list, valid until the next call.
    const MoveList& GeneratePseudoLegalMoves(Position& position, bool includeQuietMoves);
    // A new list: the pseudo-legal moves that do not leave the mover's king attacked.
    MoveList GenerateLegalMoves(Position& position, bool includeQuietMoves);

    bool SquareAttackedBy(Position& position, int attackedSquare, PlayerColor attackerColor);
    bool SquareAttackedBy(int attackedSquare, PlayerColor attackerColor) const;

    MoveList moves;
    Position* position = nullptr;  // not owned
    bool generateForWhite = true;
    std::uint8_t generateForWhiteByte = 0;  // colour index of the side to move
    bool includeQuietMoves = true;          // stored; generation does not consult it
    std::int32_t alliesColorOffset = 0;
    std::int32_t enemiesColorOffset = 7;
    std::uint16_t squareForm = 0;
    std::uint16_t squareTo = 0;
    std::uint64_t remainingPieces = 0;
    std::uint64_t attcks = 0;
    std::uint64_t permitSquares = 0;

private:
    void GenPawnMoves();
    void GenStepMoves(PieceType kind, const std::uint64_t* table);
    void GenSlidingMoves(PieceType kind, int firstDirection, int lastDirection);
    void GenCastlingMoves();
};

}  // namespace chess
