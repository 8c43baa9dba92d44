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
    enum class PieceType : std::uint8_t { Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5, Empty = 6 };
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
                                 std::uint8_t to, std::uint8_t pieceToMove);
    static void MakeCastleMove(SquareCentric& sc, std::uint8_t color, std::uint8_t castlingDirection);
    static void MakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                  std::uint8_t to, std::uint8_t promoteTo);
    static void MakeEnpassantMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                  std::uint8_t to);
    static void UnmakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                   std::uint8_t to, std::uint8_t pieceToMove);
    static void UnmakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                   std::uint8_t to, std::uint8_t pieceToMove, std::uint8_t pieceToTake);
    static void UnmakeCastleMove(SquareCentric& sc, std::uint8_t color, std::uint8_t castlingDirection);
    static void UnmakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to);
    static void UnmakePromotionMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to, std::uint8_t pieceToTake);
    static void UnmakeEnpassantMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                    std::uint8_t to);
};

}  // namespace chess
