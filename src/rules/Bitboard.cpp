/*
 * Fills the piece sets from a FEN placement, prints them, applies moves to them and tests whether
 * a square is attacked. Each change toggles bits in a kind set and in the colour's All set
 * together, which keeps the unions right and lets the same call undo a move. The attack test also
 * reads the mailbox, so both must describe the same position when it is called.
 */
#include "rules/Bitboard.h"

#include "rules/FenPlacement.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SquareCentric.h"

namespace chess {
namespace {

using enum PieceType;
using enum PlayerColor;

constexpr const char* KIND_NAMES[7] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King", "All"};

}  // namespace

// Toggles bits into the sets already present, so the board must be empty: loading the same
// placement twice would clear it again.
void Bitboard::LoadFEN(std::string_view placement) {
    ForEachPlacedPiece(placement, [this](std::uint8_t square, PlayerColor color, PieceType kind) {
        const std::uint64_t bit = 1ULL << square;
        pieces[PieceIndex(color, kind)] ^= bit;
        pieces[PieceIndex(color, All)] ^= bit;
    });
}

std::string BitboardUtility::FormatBitboard(std::uint64_t set) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) text += ((set >> (rank * 8 + file)) & 1) ? '1' : '0';
        text += '\n';
    }
    return text;
}

std::string BitboardUtility::FormatBitboard(const Bitboard& bitboard) {
    std::string text;
    // Follows the index layout of the sets: 0 to 6 White, 7 to 13 Black, the kind being i % 7.
    // Index 9 prints as "Black Bishop".
    for (int i = 0; i < 14; ++i) {
        text += i < 7 ? "White " : "Black ";
        text += KIND_NAMES[i % 7];
        text += '\n';
        text += FormatBitboard(bitboard.pieces[i]);
        text += '\n';
    }
    return text;
}

void BitboardUtility::MakeMove(Bitboard& bitboard, std::uint8_t flag, std::uint8_t from,
                               std::uint8_t to, std::uint8_t sideToMove, std::uint8_t pieceToMove,
                               std::uint8_t pieceToTake, std::uint8_t promoteTo) {
    // The flag is 1 for White while the colour index of White is 0, hence the flip.
    const auto color = static_cast<PlayerColor>(sideToMove ^ 1);
    const auto moving = static_cast<PieceType>(pieceToMove);
    const auto taken = static_cast<PieceType>(pieceToTake);
    const auto promoted = static_cast<PieceType>(promoteTo);
    // The flag alone picks the operation: 0 and 1 move without capture, 2 castles king side, 3
    // queen side, 4 captures, 5 is en passant, 8 to 11 promote and 12 to 15 promote with a
    // capture. The promoted kind comes from promoteTo, not from the flag. Other flags leave the
    // board unchanged.
    switch (flag) {
        case 0:
        case 1:
            StandardMove(bitboard, color, from, to, moving);
            break;
        case 2:
            CastleMove(bitboard, color, 1);
            break;
        case 3:
            CastleMove(bitboard, color, 0);
            break;
        case 4:
            StandardMove(bitboard, color, from, to, moving, taken);
            break;
        case 5:
            EnpassantMove(bitboard, color, from, to);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            PromotionMove(bitboard, color, from, to, promoted);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            PromotionMove(bitboard, color, from, to, promoted, taken);
            break;
        default:
            break;
    }
}

bool BitboardUtility::SquareAttackedBy(const Bitboard& bitboard, const SquareCentric& squareCentric,
                                       int attackedSquare, PlayerColor attackerColor) {
    if (bitboard.Of(attackerColor, King) & PrecomputedMoveData::kingAttacks[attackedSquare])
        return true;
    // Pawn attacks are looked up backwards, with the table of the opposite colour. For e4 the
    // White table holds d5 and f5, exactly the squares from which a black pawn attacks e4.
    const auto& reversePawn = attackerColor == Black ? PrecomputedMoveData::pawnAttacksWhite
                                                     : PrecomputedMoveData::pawnAttacksBlack;
    if (bitboard.Of(attackerColor, Pawn) & reversePawn[attackedSquare]) return true;
    if (bitboard.Of(attackerColor, Knight) & PrecomputedMoveData::knightAttacks[attackedSquare])
        return true;
    for (int d = 0; d < 8; ++d) {
        // The step count keeps the ray on the board: from a1 it is 7 upwards and 0 to the left, so
        // adding the offset never wraps around an edge.
        const int steps = Constants::squaresToEdge[d][attackedSquare];
        const int offset = Constants::directionOffsets[d];
        const PieceType straightKind = d < 4 ? Rook : Bishop;
        int t = attackedSquare;
        for (int i = 0; i < steps; ++i) {
            t += offset;
            if (squareCentric.IsEmpty(t)) continue;
            if (squareCentric.Holds(t, attackerColor) &&
                (squareCentric.KindAt(t) == straightKind || squareCentric.KindAt(t) == Queen)) {
                return true;
            }
            // The first piece met blocks the ray, whichever colour it has.
            break;
        }
    }
    return false;
}

}  // namespace chess
