#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Constants.h"
#include "rules/Pieces.h"

namespace chess {

class SquareCentric;

// The piece sets: pieces[PieceIndex(colour, kind)], kind All being all pieces of that colour.
// Index 6 is the union of 0..5, 13 the union of 7..12, and no square is in two kind sets.
class Bitboard {
public:
    using Squares = ::chess::Squares;
    using PieceType = ::chess::PieceType;
    using PlayerColor = ::chess::PlayerColor;
    using enum ::chess::PieceType;
    using enum ::chess::PlayerColor;

    Bitboard() = default;
    explicit Bitboard(const std::array<std::uint64_t, 14>& sets) : pieces(sets) {}
    // From the placement field of a FEN text (assumed well formed; FEN checks it).
    explicit Bitboard(std::string_view placement) { LoadFEN(placement); }

    void LoadFEN(std::string_view placement);

    // The set of one colour's pieces of one kind (All: every piece of that colour).
    std::uint64_t Of(PlayerColor color, PieceType kind) const {
        return pieces[PieceIndex(color, kind)];
    }

    std::array<std::uint64_t, 14> pieces{};
};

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
    static constexpr PlayerColor Invert(PlayerColor color) { return Opponent(color); }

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

    // The sub-operations take the mover's colour.
    static void StandardMove(Bitboard& bitboard, PlayerColor color, std::uint8_t from,
                             std::uint8_t to, PieceType pieceToMove) {
        const std::uint64_t fromTo = (1ULL << from) | (1ULL << to);
        bitboard.pieces[PieceIndex(color, pieceToMove)] ^= fromTo;
        bitboard.pieces[PieceIndex(color, PieceType::All)] ^= fromTo;
    }
    static void StandardMove(Bitboard& bitboard, PlayerColor color, std::uint8_t from,
                             std::uint8_t to, PieceType pieceToMove, PieceType pieceToTake) {
        StandardMove(bitboard, color, from, to, pieceToMove);
        Remove(bitboard, Opponent(color), to, pieceToTake);
    }
    static void CastleMove(Bitboard& bitboard, PlayerColor color, std::uint8_t castlingDirection) {
        const int base = color == PlayerColor::White ? 0 : 56;
        const std::uint64_t king =
            (1ULL << (base + 4)) | (1ULL << (base + (castlingDirection == 1 ? 6 : 2)));
        const std::uint64_t rook = castlingDirection == 1
                                       ? (1ULL << (base + 7)) | (1ULL << (base + 5))
                                       : (1ULL << base) | (1ULL << (base + 3));
        bitboard.pieces[PieceIndex(color, PieceType::King)] ^= king;
        bitboard.pieces[PieceIndex(color, PieceType::Rook)] ^= rook;
        bitboard.pieces[PieceIndex(color, PieceType::All)] ^= king | rook;
    }
    static void PromotionMove(Bitboard& bitboard, PlayerColor color, std::uint8_t from,
                              std::uint8_t to, PieceType promoteTo) {
        bitboard.pieces[PieceIndex(color, PieceType::Pawn)] ^= 1ULL << from;
        bitboard.pieces[PieceIndex(color, promoteTo)] ^= 1ULL << to;
        bitboard.pieces[PieceIndex(color, PieceType::All)] ^= (1ULL << from) | (1ULL << to);
    }
    static void PromotionMove(Bitboard& bitboard, PlayerColor color, std::uint8_t from,
                              std::uint8_t to, PieceType promoteTo, PieceType pieceToTake) {
        PromotionMove(bitboard, color, from, to, promoteTo);
        Remove(bitboard, Opponent(color), to, pieceToTake);
    }
    static void EnpassantMove(Bitboard& bitboard, PlayerColor color, std::uint8_t from,
                              std::uint8_t to) {
        StandardMove(bitboard, color, from, to, PieceType::Pawn);
        Remove(bitboard, Opponent(color), color == PlayerColor::White ? to - 8 : to + 8,
               PieceType::Pawn);
    }

    // True when a piece of attackerColor attacks the square: kings, pawns and knights from the
    // sets, sliders by walking rays over the mailbox. Both stores must agree.
    static bool SquareAttackedBy(const Bitboard& bitboard, const SquareCentric& squareCentric,
                                 int attackedSquare, PlayerColor attackerColor);

private:
    static void Remove(Bitboard& bitboard, PlayerColor color, int square, PieceType kind) {
        bitboard.pieces[PieceIndex(color, kind)] ^= 1ULL << square;
        bitboard.pieces[PieceIndex(color, PieceType::All)] ^= 1ULL << square;
    }
};

}  // namespace chess
