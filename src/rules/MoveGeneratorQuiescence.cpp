// The reduced generation for the quiescence search: captures, promotions, optionally the quiet
// moves that give check and castling; every legal evasion when in check. It keeps the order of
// the full generation.
#include <bit>

#include "rules/Constants.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SliderAttacks.h"

namespace chess {
namespace {

using PMD = PrecomputedMoveData;

inline int PopLowest(std::uint64_t& set) {
    const int square = std::countr_zero(set);
    set &= set - 1;
    return square;
}

}  // namespace

int MoveGenerator::GetRayDirectionIndex(int a, int b) {
    const int fa = a & 7, ra = a >> 3, fb = b & 7, rb = b >> 3;
    if (fa == fb) return rb < ra ? 1 : 0;
    if (ra == rb) return fb >= fa ? 3 : 2;
    if (fa - fb == ra - rb) return rb < ra ? 7 : 6;
    if (fa - fb == rb - ra) return rb < ra ? 5 : 4;
    return 10;
}

bool MoveGenerator::DoesRayHitTarget(int d, int from, std::uint64_t targetBB) const {
    if (d < 0 || d > 7) return false;
    const int steps = Constants::squaresToEdge[d][from];
    const int offset = Constants::directionOffsets[d];
    int square = from;
    for (int i = 0; i < steps; ++i) {
        square += offset;
        if (allPiecesBB & (1ULL << square)) return (targetBB & (1ULL << square)) != 0;
    }
    return false;
}

bool MoveGenerator::DoesBishopCheckAfterMove(int /*from*/, int to) const {
    if ((PMD::bishopAttacks[to] & attKingBB) == 0) return false;
    return DoesRayHitTarget(GetRayDirectionIndex(to, attKingIndex), to, attKingBB);
}

bool MoveGenerator::DoesRookCheckAfterMove(int /*from*/, int to) const {
    if ((PMD::rookAttacks[to] & attKingBB) == 0) return false;
    return DoesRayHitTarget(GetRayDirectionIndex(to, attKingIndex), to, attKingBB);
}

bool MoveGenerator::DoesQueenCheckAfterMove(int /*from*/, int to) const {
    if ((PMD::queenAttacks[to] & attKingBB) == 0) return false;
    return DoesRayHitTarget(GetRayDirectionIndex(to, attKingIndex), to, attKingBB);
}

// The moving piece uncovers a slider of its own side on the opponent king: it stands on a line
// with the king, leaves that line, and behind it (seen from the king) stands the slider.
bool MoveGenerator::DoesRevealCheck(int from, int to) const {
    if (attKingBB == 0) return false;
    const int d = GetRayDirectionIndex(attKingIndex, from);
    if (d == 10 || GetRayDirectionIndex(attKingIndex, to) == d) return false;
    const auto& p = position->bitboard.pieces;
    const int us = genForColorIndex * 7;
    const std::uint64_t sliders = p[us + 4] | (d < 4 ? p[us + 3] : p[us + 2]);
    if (!DoesRayHitTarget(d, from, sliders)) return false;
    return DoesRayHitTarget(d, attKingIndex, 1ULL << from);
}

void MoveGenerator::PrepareCheckTests() {
    for (auto& set : checkSquares) set = 0;
    discoverers = 0;
    if (attKingBB == 0) return;
    const int king = attKingIndex;
    checkSquares[Bitboard::Pawn] =
        (genForColorIndex == 0 ? PMD::pawnAttacksBlack : PMD::pawnAttacksWhite)[king];
    checkSquares[Bitboard::Knight] = PMD::knightAttacks[king];
    checkSquares[Bitboard::Bishop] = SliderAttacks::Bishop(king, allPiecesBB);
    checkSquares[Bitboard::Rook] = SliderAttacks::Rook(king, allPiecesBB);
    checkSquares[Bitboard::Queen] = checkSquares[Bitboard::Bishop] | checkSquares[Bitboard::Rook];
    const auto& p = position->bitboard.pieces;
    const int us = genForColorIndex * 7;
    std::uint64_t sliders = (PMD::bishopAttacks[king] & (p[us + 2] | p[us + 4])) |
                            (PMD::rookAttacks[king] & (p[us + 3] | p[us + 4]));
    while (sliders != 0) {
        const std::uint64_t blockers =
            SliderAttacks::Between(king, PopLowest(sliders)) & allPiecesBB;
        if (blockers != 0 && (blockers & (blockers - 1)) == 0 && (blockers & ownPiecesBB) != 0)
            discoverers |= blockers;
    }
}

// Equals DoesRevealCheck for moves to empty squares, by look-up.
bool MoveGenerator::RevealsCheck(int from, int to) const {
    if ((discoverers & (1ULL << from)) == 0) return false;
    const int d = GetRayDirectionIndex(attKingIndex, from);
    return (SliderAttacks::Ray(d, attKingIndex) & (1ULL << to)) == 0;
}

void MoveGenerator::GenPawnPushes_NotPinnedQuiescence(std::uint64_t remainingMove, int from,
                                                      bool includeChecks) {
    while (remainingMove != 0) {
        const int to = PopLowest(remainingMove);
        const bool doublePush = to - from == 16 || from - to == 16;
        if (!doublePush && (promotionRankMask & (1ULL << to)) == 0) {
            AddPromotions(from, to, Move::knightPromotion);
            continue;
        }
        if (!includeChecks) continue;
        if (doublePush && (allPiecesBB & (1ULL << ((from + to) / 2))) != 0) continue;
        if ((checkSquares[Bitboard::Pawn] & (1ULL << to)) != 0 || RevealsCheck(from, to)) {
            legalMoves.push_back(
                Move::GenMove(from, to, doublePush ? Move::doublePawnPush : Move::quietMove));
        }
    }
}

void MoveGenerator::GenPawnPushes_PinnedQuiescence(std::uint64_t remainingMove, int from,
                                                   int pinDir, bool includeChecks) {
    if (pinDir != 8 || !includeChecks) return;
    while (remainingMove != 0) {
        const int to = PopLowest(remainingMove);
        const bool doublePush = to - from == 16 || from - to == 16;
        if (doublePush && (allPiecesBB & (1ULL << ((from + to) / 2))) != 0) continue;
        if ((checkSquares[Bitboard::Pawn] & (1ULL << to)) != 0 || RevealsCheck(from, to)) {
            legalMoves.push_back(
                Move::GenMove(from, to, doublePush ? Move::doublePawnPush : Move::quietMove));
        }
    }
}

void MoveGenerator::GenKnightMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                       bool includeChecks) {
    while (permittedMoves != 0) {
        const int to = PopLowest(permittedMoves);
        if (enemyPiecesBB & (1ULL << to)) {
            legalMoves.push_back(Move::GenMove(from, to, Move::capture));
        } else if (includeChecks && ((checkSquares[Bitboard::Knight] & (1ULL << to)) != 0 ||
                                     RevealsCheck(from, to))) {
            legalMoves.push_back(Move::GenMove(from, to, Move::quietMove));
        }
    }
}

void MoveGenerator::GenBishopMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                       bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 4, 7, 0, includeChecks, Bitboard::Bishop);
}
void MoveGenerator::GenBishopMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                    bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 4, 7, GetPinDirection(from), includeChecks,
                        Bitboard::Bishop);
}
void MoveGenerator::GenRookMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                     bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 3, 0, includeChecks, Bitboard::Rook);
}
void MoveGenerator::GenRookMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                  bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 3, GetPinDirection(from), includeChecks,
                        Bitboard::Rook);
}
void MoveGenerator::GenQueenMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                      bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 7, 0, includeChecks, Bitboard::Queen);
}
void MoveGenerator::GenQueenMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                   bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 7, GetPinDirection(from), includeChecks,
                        Bitboard::Queen);
}

void MoveGenerator::GenKingMovesQuiescence(std::uint64_t remainingMove, bool includeChecks) {
    while (remainingMove != 0) {
        const int to = PopLowest(remainingMove);
        if (enemyPiecesBB & (1ULL << to)) {
            legalMoves.push_back(Move::GenMove(defKingIndex, to, Move::capture));
        } else if (includeChecks && RevealsCheck(defKingIndex, to)) {
            legalMoves.push_back(Move::GenMove(defKingIndex, to, Move::quietMove));
        }
    }
}

void MoveGenerator::GenerateQuiescenceMoves(bool includeChecks, bool includeCastling) {
    if (inCheck) {
        // Every evasion (an empty list means mate); castling is never one.
        GenerateLegalMoves();
        return;
    }
    const auto& p = position->bitboard.pieces;
    const int us = genForColorIndex * 7;
    const std::uint64_t targetMask = ~ownPiecesBB;
    if (includeChecks) PrepareCheckTests();
    const auto& pushTable = genForColorIndex == 0 ? PMD::pawnPushesWhite : PMD::pawnPushesBlack;
    const auto& attackTable = genForColorIndex == 0 ? PMD::pawnAttacksWhite : PMD::pawnAttacksBlack;

    for (remainingPieces = p[us + 0]; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        const std::uint64_t pushes = pushTable[from] & ~allPiecesBB;
        const std::uint64_t captures = attackTable[from] & enemyPiecesBB;
        if ((pinRayBB & (1ULL << from)) == 0) {
            GenPawnPushes_NotPinnedQuiescence(pushes, from, includeChecks);
            GenPawnCapture_NotPinned(captures, from);
        } else {
            const int pinDirection = GetPinDirection(from);
            GenPawnPushes_PinnedQuiescence(pushes, from, pinDirection, includeChecks);
            GenPawnCapture_Pinned(captures, from, pinDirection);
        }
    }
    for (remainingPieces = p[us + 1] & ~pinRayBB; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        GenKnightMoves_NotPinnedQuiescence(PMD::knightAttacks[from] & targetMask, from,
                                           includeChecks);
    }
    for (remainingPieces = p[us + 2]; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenBishopMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenBishopMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    for (remainingPieces = p[us + 3]; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenRookMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenRookMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    for (remainingPieces = p[us + 4]; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenQueenMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenQueenMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    if (position->enPassantTargetFile < 8) {
        const int target =
            Constants::enPassantFileToIndex[genForColorIndex][position->enPassantTargetFile];
        const auto& reverse = genForColorIndex == 0 ? PMD::pawnAttacksBlack : PMD::pawnAttacksWhite;
        GenEnPassantMoves(p[us + 0] & reverse[target]);
    }
    if (includeCastling) GeCastlingMoves();
    if (defKingBB != 0) {
        GenKingMovesQuiescence(PMD::kingAttacks[defKingIndex] & ~underAttackBB & ~ownPiecesBB,
                               includeChecks);
    }
}

}  // namespace chess
