/*
 * Fills the mailbox from a FEN placement, prints it as text, and routes each move by its flag to
 * the sub-operation that changes the squares. MakeMove and UnmakeMove group the flags by the same
 * move types, so a flag added to one needs its counterpart in the other. Both expect the mover's
 * side flag, also when a move is taken back.
 */
#include "rules/SquareCentric.h"

#include "rules/FenPlacement.h"

namespace chess {
namespace {

// Indexed by the stored kind and colour codes, so the order must follow the enum values.
constexpr const char* KIND_NAMES[7] = {"Pawn",  "Knight", "Bishop", "Rook",
                                       "Queen", "King",   "Empty"};
constexpr const char* COLOR_NAMES[3] = {"White", "Black", "Empty"};

}  // namespace

// Writes just the squares reported by ForEachPlacedPiece and does not empty the board first; the
// placement constructor clears before calling this.
void SquareCentric::LoadFEN(std::string_view placement) {
    ForEachPlacedPiece(placement,
                       [this](std::uint8_t square, PlayerColor color, ::chess::PieceType kind) {
                           colors[square] = static_cast<std::uint8_t>(color);
                           pieces[square] = static_cast<std::uint8_t>(kind);
                       });
}

std::string SquareCentricUtility::FormateSquareCentric(const SquareCentric& squareCentric) {
    std::string text = "Pieces: \n";
    // Starts at the top rank, so square 56 is printed first and White's home rank last.
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            text += ' ';
            // The modulo keeps the index inside the array for any stored byte.
            text += KIND_NAMES[squareCentric.pieces[rank * 8 + file] % 7];
        }
        text += '\n';
    }
    text += "\n\nColor: \n";
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            text += ' ';
            text += COLOR_NAMES[squareCentric.colors[rank * 8 + file] % 3];
        }
        text += '\n';
    }
    return text;
}

void SquareCentricUtility::MakeMove(SquareCentric& squareCentric, std::uint8_t flag,
                                    std::uint8_t from, std::uint8_t to, std::uint8_t sideToMove,
                                    std::uint8_t pieceToMove, std::uint8_t promoteTo) {
    // The side flag is 1 for White while the colour code is 0, hence the flip.
    const auto color = static_cast<PlayerColor>(sideToMove ^ 1);
    const auto moving = static_cast<PieceType>(pieceToMove);
    switch (flag) {
        case 0:
        case 1:
        // A capture (4) needs no extra step here, because the moved piece overwrites the captured
        // one.
        case 4:
            MakeStandardMove(squareCentric, color, from, to, moving);
            break;
        case 2:
            MakeCastleMove(squareCentric, color, 1);
            break;
        case 3:
            MakeCastleMove(squareCentric, color, 0);
            break;
        case 5:
            MakeEnpassantMove(squareCentric, color, from, to);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // promoteTo is read for these flags only; for others Position::GetPromoteTo yields 10,
            // which is no piece kind. Flag 14 gives (14 & 3) + 1 = 3, a rook.
            MakePromotionMove(squareCentric, color, from, to, static_cast<PieceType>(promoteTo));
            break;
        default:
            break;
    }
}

void SquareCentricUtility::UnmakeMove(SquareCentric& squareCentric, std::uint8_t flag,
                                      std::uint8_t from, std::uint8_t to, std::uint8_t sideToMove,
                                      std::uint8_t pieceToMove, std::uint8_t pieceToTake) {
    const auto color = static_cast<PlayerColor>(sideToMove ^ 1);
    const auto moving = static_cast<PieceType>(pieceToMove);
    const auto taken = static_cast<PieceType>(pieceToTake);
    switch (flag) {
        case 0:
        case 1:
            UnmakeStandardMove(squareCentric, color, from, to, moving);
            break;
        // Unlike when making the move, a capture needs its own case, since the taken piece has to
        // be put back.
        case 4:
            UnmakeStandardMove(squareCentric, color, from, to, moving, taken);
            break;
        case 2:
            UnmakeCastleMove(squareCentric, color, 1);
            break;
        case 3:
            UnmakeCastleMove(squareCentric, color, 0);
            break;
        case 5:
            // The taken piece is known to be a pawn, so pieceToTake is not used.
            UnmakeEnpassantMove(squareCentric, color, from, to);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            // Flags 8 to 11 are promotions without capture, 12 to 15 those with one.
            UnmakePromotionMove(squareCentric, color, from, to);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            UnmakePromotionMove(squareCentric, color, from, to, taken);
            break;
        default:
            break;
    }
}

}  // namespace chess
