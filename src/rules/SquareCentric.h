/*
 * Stores the board as two parallel byte arrays, one for colour and one for kind, and supplies the
 * operations that make and take back moves on them. Each sub-operation changes squares through
 * Clear and Put, which write both arrays together, so they cannot drift apart. The unmake
 * operations keep no history: the caller must pass the same squares and colour as for the move,
 * plus the captured kind where one is needed.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Constants.h"
#include "rules/Pieces.h"

namespace chess {

// The mailbox: the colour and kind on each square. An empty square has colour Empty (2) and kind
// Empty (6). It always describes the same placement as the Bitboard beside it.
class SquareCentric {
public:
    using Squares = ::chess::Squares;
    // Inside this class the name hides ::chess::PieceType, which is why members that take or
    // return the shared enum spell out the namespace.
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

    // The arrays have no initialisers of their own, so without Clear() they would hold
    // indeterminate values.
    SquareCentric() { Clear(); }
    // Takes the arrays unchecked; colour 2 and kind 6 must occur on the same squares.
    SquareCentric(const std::array<std::uint8_t, 64>& colorArray,
                  const std::array<std::uint8_t, 64>& pieceArray)
        : colors(colorArray), pieces(pieceArray) {}
    explicit SquareCentric(std::string_view placement) {
        Clear();
        LoadFEN(placement);
    }

    void LoadFEN(std::string_view placement);

    // Looks at the colour alone, which is enough as long as both arrays agree.
    bool IsEmpty(int square) const { return colors[square] == EMPTY_COLOR; }
    // False on an empty square for White and Black, whose codes 0 and 1 differ from 2.
    bool Holds(int square, PlayerColor color) const {
        return colors[square] == static_cast<std::uint8_t>(color);
    }
    bool Holds(int square, PlayerColor color, ::chess::PieceType kind) const {
        return Holds(square, color) && pieces[square] == static_cast<std::uint8_t>(kind);
    }
    // The colour and kind of an occupied square.
    PlayerColor ColorAt(int square) const { return static_cast<PlayerColor>(colors[square]); }
    ::chess::PieceType KindAt(int square) const {
        return static_cast<::chess::PieceType>(pieces[square]);
    }

    // Indexed by rank * 8 + file: 0 is a1, 7 is h1 and 63 is h8. Code that writes one array
    // directly must also update the other.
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
    // Indexed by kind code, 0 to 5; there is no letter for Empty (6).
    static constexpr char FENPieceType[6] = {'p', 'n', 'b', 'r', 'q', 'k'};

    static std::string FormateSquareCentric(const SquareCentric& squareCentric);

    static void MakeMove(SquareCentric& squareCentric, std::uint8_t flag, std::uint8_t from,
                         std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                         std::uint8_t promoteTo);
    static void UnmakeMove(SquareCentric& squareCentric, std::uint8_t flag, std::uint8_t from,
                           std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                           std::uint8_t pieceToTake);

    // The sub-operations take the mover's colour.
    static void MakeStandardMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                 std::uint8_t to, PieceType pieceToMove) {
        // Put replaces both colour and kind on the target, so this also serves captures.
        Clear(sc, from);
        Put(sc, to, color, pieceToMove);
    }
    // Direction 1 is king side, 0 queen side. For Black on the king side, base 56 moves the king
    // from 60 to 62 and the rook from 63 to 61.
    static void MakeCastleMove(SquareCentric& sc, PlayerColor color,
                               std::uint8_t castlingDirection) {
        const int base = color == PlayerColor::White ? 0 : 56;
        Clear(sc, base + 4);
        Clear(sc, base + (castlingDirection == 1 ? 7 : 0));
        Put(sc, base + (castlingDirection == 1 ? 6 : 2), color, PieceType::King);
        Put(sc, base + (castlingDirection == 1 ? 5 : 3), color, PieceType::Rook);
    }
    static void MakePromotionMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                  std::uint8_t to, PieceType promoteTo) {
        MakeStandardMove(sc, color, from, to, promoteTo);
    }
    static void MakeEnpassantMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                  std::uint8_t to) {
        MakeStandardMove(sc, color, from, to, PieceType::Pawn);
        // The taken pawn stands one rank behind the target, not on it. White going from 36 to 43
        // removes the pawn on 35; Black's direction is reversed, hence the plus.
        Clear(sc, color == PlayerColor::White ? to - 8 : to + 8);
    }
    static void UnmakeStandardMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                   std::uint8_t to, PieceType pieceToMove) {
        Clear(sc, to);
        Put(sc, from, color, pieceToMove);
    }
    // For captures only: the target is refilled rather than cleared. Passing Empty as the taken
    // kind would leave an opponent's colour on a square without a piece.
    static void UnmakeStandardMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                   std::uint8_t to, PieceType pieceToMove, PieceType pieceToTake) {
        Put(sc, to, Opponent(color), pieceToTake);
        Put(sc, from, color, pieceToMove);
    }
    // Exact reverse of MakeCastleMove; the king and rook return to their home squares, so no
    // origin is passed in.
    static void UnmakeCastleMove(SquareCentric& sc, PlayerColor color,
                                 std::uint8_t castlingDirection) {
        const int base = color == PlayerColor::White ? 0 : 56;
        Clear(sc, base + (castlingDirection == 1 ? 6 : 2));
        Clear(sc, base + (castlingDirection == 1 ? 5 : 3));
        Put(sc, base + 4, color, PieceType::King);
        Put(sc, base + (castlingDirection == 1 ? 7 : 0), color, PieceType::Rook);
    }
    static void UnmakePromotionMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                    std::uint8_t to) {
        // The origin gets a pawn back whatever the promoted kind was, so that kind need not be
        // known.
        UnmakeStandardMove(sc, color, from, to, PieceType::Pawn);
    }
    static void UnmakePromotionMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                    std::uint8_t to, PieceType pieceToTake) {
        UnmakeStandardMove(sc, color, from, to, PieceType::Pawn, pieceToTake);
    }
    static void UnmakeEnpassantMove(SquareCentric& sc, PlayerColor color, std::uint8_t from,
                                    std::uint8_t to) {
        // Empties the target first, because the captured pawn returns to the square behind it:
        // undoing White's 36 to 43 puts a black pawn on 35.
        UnmakeStandardMove(sc, color, from, to, PieceType::Pawn);
        Put(sc, color == PlayerColor::White ? to - 8 : to + 8, Opponent(color), PieceType::Pawn);
    }

private:
    static void Clear(SquareCentric& sc, int square) {
        sc.colors[square] = SquareCentric::EMPTY_COLOR;
        sc.pieces[square] = SquareCentric::EMPTY_PIECE;
    }
    static void Put(SquareCentric& sc, int square, PlayerColor color, PieceType kind) {
        sc.colors[square] = static_cast<std::uint8_t>(color);
        sc.pieces[square] = static_cast<std::uint8_t>(kind);
    }
};

}  // namespace chess
