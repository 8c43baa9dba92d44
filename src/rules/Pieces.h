#pragma once

#include <cstddef>
#include <cstdint>

namespace chess {

// A colour index: the order of the piece sets, the tables and the move generator. The position's
// side-to-move flag has the opposite sense (1 = White to move); Position::ColorToMove() converts,
// and a typed colour keeps the two from being mixed up.
enum class PlayerColor : std::uint8_t { White = 0, Black = 1 };

constexpr PlayerColor Opponent(PlayerColor color) {
    return static_cast<PlayerColor>(static_cast<std::uint8_t>(color) ^ 1);
}

// Piece kinds in the order of the piece sets, the mailbox and the Zobrist tables. All stands for
// every piece of one colour in Bitboard::pieces.
enum class PieceType : std::uint8_t {
    Pawn = 0,
    Knight = 1,
    Bishop = 2,
    Rook = 3,
    Queen = 4,
    King = 5,
    All = 6
};

// Where the set of one colour's pieces of one kind lives in Bitboard::pieces.
constexpr std::size_t PieceIndex(PlayerColor color, PieceType kind) {
    return static_cast<std::size_t>(color) * 7 + static_cast<std::size_t>(kind);
}

}  // namespace chess
