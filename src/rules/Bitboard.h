#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Constants.h"

namespace chess {

class SquareCentric;

// The piece sets: pieces[colour index * 7 + kind], kind 6 being all pieces of that colour.
// Index 6 is the union of 0..5, 13 the union of 7..12, and no square is in two kind sets.
class Bitboard {
public:
    using Squares = ::chess::Squares;
    enum PieceType : std::uint8_t {
        Pawn = 0,
        Knight = 1,
        Bishop = 2,
        Rook = 3,
        Queen = 4,
        King = 5,
        All = 6
    };
    enum PlayerColor : std::uint8_t { White = 0, Black = 1 };

    Bitboard() = default;
    explicit Bitboard(const std::array<std::uint64_t, 14>& sets) : pieces(sets) {}
    // From the placement field of a FEN text (assumed well formed; FEN checks it).
    explicit Bitboard(std::string_view placement) { LoadFEN(placement); }

    void LoadFEN(std::string_view placement);

    std::array<std::uint64_t, 14> pieces{};
};

using PieceType = Bitboard::PieceType;

// Operations on piece sets. Every change a move makes is an exclusive-or, so UnmakeMove is the
// same operation with the same arguments. sideToMove is the mover's side-to-move flag (1 White).
struct BitboardUtility {
    static constexpr char FENPieceType[6] = {'p', 'n', 'b', 'r', 'q', 'k'};

    static constexpr std::uint64_t GenerateShift(std::uint64_t x, int s) {
        return s > 0 ? x << s : x >> -s;
    }
    static bool CompareBitboard(const Bitboard& aBB, const Bitboard& bBB) {
        return aBB.pieces == bBB.pieces;
    }
    static constexpr std::uint8_t Invert(std::uint8_t color) { return color ^ 1; }

    // Eight lines of 0/1, eighth rank first, a-file leftmost.
    static std::string FormatBitboard(std::uint64_t set);
    static std::string FormatBitboard(const Bitboard& bitboard);

    static void MakeMove(Bitboard& bitboard, std::uint8_t flag, std::uint8_t from, std::uint8_t to,
                         std::uint8_t sideToMove, std::uint8_t pieceToMove,
                         std::uint8_t pieceToTake, std::uint8_t promoteTo);
    static void UnmakeMove(Bitboard& bitboard, std::uint8_t flag, std::uint8_t from,
                           std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                           std::uint8_t pieceToTake, std::uint8_t promoteTo) {
        MakeMove(bitboard, flag, from, to, sideToMove, pieceToMove, pieceToTake, promoteTo);
    }

    // The sub-operations take a colour index (0 White, 1 Black).
    static void StandardMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t from,
                             std::uint8_t to, std::uint8_t pieceToMove) {
        const std::uint64_t fromTo = (1ULL << from) | (1ULL << to);
        bitboard.pieces[color * 7 + pieceToMove] ^= fromTo;
        bitboard.pieces[color * 7 + 6] ^= fromTo;
    }
    static void StandardMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t from,
                             std::uint8_t to, std::uint8_t pieceToMove, std::uint8_t pieceToTake) {
        StandardMove(bitboard, color, from, to, pieceToMove);
        Remove(bitboard, color ^ 1, to, pieceToTake);
    }
    static void CastleMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t castlingDirection) {
        const int base = color == 0 ? 0 : 56;
        const std::uint64_t king =
            (1ULL << (base + 4)) | (1ULL << (base + (castlingDirection == 1 ? 6 : 2)));
        const std::uint64_t rook = castlingDirection == 1
                                       ? (1ULL << (base + 7)) | (1ULL << (base + 5))
                                       : (1ULL << base) | (1ULL << (base + 3));
        bitboard.pieces[color * 7 + 5] ^= king;
        bitboard.pieces[color * 7 + 3] ^= rook;
        bitboard.pieces[color * 7 + 6] ^= king | rook;
    }
    static void PromotionMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t from,
                              std::uint8_t to, std::uint8_t promoteTo) {
        bitboard.pieces[color * 7 + 0] ^= 1ULL << from;
        bitboard.pieces[color * 7 + promoteTo] ^= 1ULL << to;
        bitboard.pieces[color * 7 + 6] ^= (1ULL << from) | (1ULL << to);
    }
    static void PromotionMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t from,
                              std::uint8_t to, std::uint8_t promoteTo, std::uint8_t pieceToTake) {
        PromotionMove(bitboard, color, from, to, promoteTo);
        Remove(bitboard, color ^ 1, to, pieceToTake);
    }
    static void EnpassantMove(Bitboard& bitboard, std::uint8_t color, std::uint8_t from,
                              std::uint8_t to) {
        StandardMove(bitboard, color, from, to, 0);
        Remove(bitboard, color ^ 1, color == 0 ? to - 8 : to + 8, 0);
    }

    // True when a piece of attackerColor (colour index) attacks the square: kings, pawns and
    // knights from the sets, sliders by walking rays over the mailbox. Both stores must agree.
    static bool SquareAttackedBy(const Bitboard& bitboard, const SquareCentric& squareCentric,
                                 int attackedSquare, int attackerColor);

private:
    static void Remove(Bitboard& bitboard, int color, int square, int kind) {
        bitboard.pieces[color * 7 + kind] ^= 1ULL << square;
        bitboard.pieces[color * 7 + 6] ^= 1ULL << square;
    }
};

}  // namespace chess
