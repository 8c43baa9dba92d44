#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Constants.h"

namespace chess {

// The mailbox: the colour and kind on each square. An empty square has colour Empty (2) and kind
// Empty (6). It always describes the same placement as the Bitboard beside it.
class SquareCentric {
public:
    using Squares = ::chess::Squares;
    enum class PieceType : std::uint8_t {
        Pawn = 0,
        Knight = 1,
        Bishop = 2,
        Rook = 3,
        Queen = 4,
        King = 5,
        Empty = 6
    };
    enum class SquareColor : std::uint8_t { White = 0, Black = 1, Empty = 2 };
    static constexpr std::uint8_t EMPTY_COLOR = 2;
    static constexpr std::uint8_t EMPTY_PIECE = 6;

    SquareCentric() { Clear(); }
    SquareCentric(const std::array<std::uint8_t, 64>& colorArray,
                  const std::array<std::uint8_t, 64>& pieceArray)
        : colors(colorArray), pieces(pieceArray) {}
    explicit SquareCentric(std::string_view placement) {
        Clear();
        LoadFEN(placement);
    }

    void LoadFEN(std::string_view placement);

    std::array<std::uint8_t, 64> colors;
    std::array<std::uint8_t, 64> pieces;

private:
    void Clear() {
        colors.fill(EMPTY_COLOR);
        pieces.fill(EMPTY_PIECE);
    }
};

// Applying moves to the mailbox. sideToMove is the mover's side-to-move flag (1 White).
struct SquareCentricUtility {
    static constexpr char FENPieceType[6] = {'p', 'n', 'b', 'r', 'q', 'k'};

    static std::string FormateSquareCentric(const SquareCentric& squareCentric);

    static void MakeMove(SquareCentric& squareCentric, std::uint8_t flag, std::uint8_t from,
                         std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                         std::uint8_t promoteTo);
    static void UnmakeMove(SquareCentric& squareCentric, std::uint8_t flag, std::uint8_t from,
                           std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                           std::uint8_t pieceToTake);

    // The sub-operations take a colour index (0 White, 1 Black).
    static void MakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                 std::uint8_t to, std::uint8_t pieceToMove) {
        Clear(sc, from);
        Put(sc, to, color, pieceToMove);
    }
    static void MakeCastleMove(SquareCentric& sc, std::uint8_t color,
                               std::uint8_t castlingDirection) {
        const int base = color == 0 ? 0 : 56;
        Clear(sc, base + 4);
        Clear(sc, base + (castlingDirection == 1 ? 7 : 0));
        Put(sc, base + (castlingDirection == 1 ? 6 : 2), color, 5);
        Put(sc, base + (castlingDirection == 1 ? 5 : 3), color, 3);
    }
    static void MakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                  std::uint8_t to, std::uint8_t promoteTo) {
        MakeStandardMove(sc, color, from, to, promoteTo);
    }
    static void MakeEnpassantMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                  std::uint8_t to) {
        MakeStandardMove(sc, color, from, to, 0);
        Clear(sc, color == 0 ? to - 8 : to + 8);
    }
    static void UnmakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                   std::uint8_t to, std::uint8_t pieceToMove) {
        Clear(sc, to);
        Put(sc, from, color, pieceToMove);
    }
    static void UnmakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                   std::uint8_t to, std::uint8_t pieceToMove,
                                   std::uint8_t pieceToTake) {
        Put(sc, to, color ^ 1, pieceToTake);
        Put(sc, from, color, pieceToMove);
    }
    static void UnmakeCastleMove(SquareCentric& sc, std::uint8_t color,
                                 std::uint8_t castlingDirection) {
        const int base = color == 0 ? 0 : 56;
        Clear(sc, base + (castlingDirection == 1 ? 6 : 2));
        Clear(sc, base + (castlingDirection == 1 ? 5 : 3));
        Put(sc, base + 4, color, 5);
        Put(sc, base + (castlingDirection == 1 ? 7 : 0), color, 3);
    }
    static void UnmakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to) {
        UnmakeStandardMove(sc, color, from, to, 0);
    }
    static void UnmakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to, std::uint8_t pieceToTake) {
        UnmakeStandardMove(sc, color, from, to, 0, pieceToTake);
    }
    static void UnmakeEnpassantMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to) {
        UnmakeStandardMove(sc, color, from, to, 0);
        Put(sc, color == 0 ? to - 8 : to + 8, color ^ 1, 0);
    }

private:
    static void Clear(SquareCentric& sc, int square) {
        sc.colors[square] = SquareCentric::EMPTY_COLOR;
        sc.pieces[square] = SquareCentric::EMPTY_PIECE;
    }
    static void Put(SquareCentric& sc, int square, int color, int kind) {
        sc.colors[square] = static_cast<std::uint8_t>(color);
        sc.pieces[square] = static_cast<std::uint8_t>(kind);
    }
};

}  // namespace chess
