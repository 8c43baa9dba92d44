#include "rules/Bitboard.h"

#include "rules/FenPlacement.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SquareCentric.h"

namespace chess {
namespace {

constexpr const char* KIND_NAMES[7] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King", "All"};

}  // namespace

void Bitboard::LoadFEN(std::string_view placement) {
    ForEachPlacedPiece(placement, [this](std::uint8_t square, int color, int kind) {
        const std::uint64_t bit = 1ULL << square;
        pieces[color * 7 + kind] ^= bit;
        pieces[color * 7 + 6] ^= bit;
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
    const std::uint8_t color = sideToMove ^ 1;
    switch (flag) {
        case 0:
        case 1:
            StandardMove(bitboard, color, from, to, pieceToMove);
            break;
        case 2:
            CastleMove(bitboard, color, 1);
            break;
        case 3:
            CastleMove(bitboard, color, 0);
            break;
        case 4:
            StandardMove(bitboard, color, from, to, pieceToMove, pieceToTake);
            break;
        case 5:
            EnpassantMove(bitboard, color, from, to);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            PromotionMove(bitboard, color, from, to, promoteTo);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            PromotionMove(bitboard, color, from, to, promoteTo, pieceToTake);
            break;
        default:
            break;
    }
}

bool BitboardUtility::SquareAttackedBy(const Bitboard& bitboard, const SquareCentric& squareCentric,
                                       int attackedSquare, int attackerColor) {
    const int base = attackerColor * 7;
    const auto& p = bitboard.pieces;
    if (p[base + 5] & PrecomputedMoveData::kingAttacks[attackedSquare]) return true;
    const auto& reversePawn = attackerColor == 1 ? PrecomputedMoveData::pawnAttacksWhite
                                                 : PrecomputedMoveData::pawnAttacksBlack;
    if (p[base + 0] & reversePawn[attackedSquare]) return true;
    if (p[base + 1] & PrecomputedMoveData::knightAttacks[attackedSquare]) return true;
    for (int d = 0; d < 8; ++d) {
        const int steps = Constants::squaresToEdge[d][attackedSquare];
        const int offset = Constants::directionOffsets[d];
        const int straightKind = d < 4 ? 3 : 2;
        int t = attackedSquare;
        for (int i = 0; i < steps; ++i) {
            t += offset;
            if (squareCentric.colors[t] == SquareCentric::EMPTY_COLOR) continue;
            if (squareCentric.colors[t] == attackerColor &&
                (squareCentric.pieces[t] == straightKind || squareCentric.pieces[t] == 4)) {
                return true;
            }
            break;
        }
    }
    return false;
}

}  // namespace chess
