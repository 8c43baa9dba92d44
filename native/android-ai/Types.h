// Basic types of the engine: squares, pieces, moves and bitboards.
#pragma once

#include <cstdint>

namespace aai {

using Bitboard = uint64_t;
using Key = uint64_t;

enum Color : int { WHITE = 0, BLACK = 1 };
constexpr Color operator~(Color c) { return Color(c ^ 1); }

enum PieceType : int { PAWN = 0, KNIGHT, BISHOP, ROOK, QUEEN, KING, NO_PIECE_TYPE };

// Piece = type + 8 * colour, NO_PIECE for an empty square.
enum Piece : int { NO_PIECE = 15 };
constexpr Piece MakePiece(Color c, PieceType t) { return Piece(t + 8 * c); }
constexpr PieceType TypeOf(Piece p) { return PieceType(p & 7); }
constexpr Color ColorOf(Piece p) { return Color(p >> 3); }

// Squares a1 = 0 .. h8 = 63.
constexpr int NO_SQUARE = 64;
constexpr int FileOf(int sq) { return sq & 7; }
constexpr int RankOf(int sq) { return sq >> 3; }
constexpr int MakeSquare(int file, int rank) { return rank * 8 + file; }
// The square as seen from White's side (mirrors ranks for Black).
constexpr int RelativeSquare(Color c, int sq) { return sq ^ (c * 56); }
constexpr int RelativeRank(Color c, int sq) { return c == WHITE ? RankOf(sq) : 7 - RankOf(sq); }

enum CastlingRight : int { WHITE_OO = 1, WHITE_OOO = 2, BLACK_OO = 4, BLACK_OOO = 8 };

// 16-bit move: to (bits 0-5), from (6-11), promotion piece - KNIGHT (12-13), kind (14-15).
using Move = uint16_t;
constexpr Move MOVE_NONE = 0;
constexpr Move MOVE_NULL = 65;  // from = to = b1: never a real move
enum MoveKind : int { NORMAL = 0, PROMOTION = 1 << 14, EN_PASSANT = 2 << 14, CASTLING = 3 << 14 };

constexpr int FromSq(Move m) { return (m >> 6) & 63; }
constexpr int ToSq(Move m) { return m & 63; }
constexpr int KindOf(Move m) { return m & (3 << 14); }
constexpr PieceType PromotionType(Move m) { return PieceType(((m >> 12) & 3) + KNIGHT); }
constexpr Move MakeMove(int from, int to) { return Move(from << 6 | to); }
constexpr Move MakeMove(int from, int to, MoveKind kind, PieceType promo = KNIGHT) {
  return Move(kind | (promo - KNIGHT) << 12 | from << 6 | to);
}

// Scores in centipawns from the side to move's view.
constexpr int VALUE_INFINITE = 32001;
constexpr int VALUE_MATE = 32000;
constexpr int VALUE_NONE = 32002;
constexpr int MAX_PLY = 128;
constexpr int VALUE_MATE_IN_MAX_PLY = VALUE_MATE - MAX_PLY;
constexpr int MateIn(int ply) { return VALUE_MATE - ply; }
constexpr int MatedIn(int ply) { return -VALUE_MATE + ply; }

// A small, fast, seedable generator: advances the state and returns the next number.
constexpr uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace aai
