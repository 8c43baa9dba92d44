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
using enum PieceType;
using enum PlayerColor;

// The set must not be empty: countr_zero of 0 gives 64, which the callers would then use as a
// square and as a shift count. Taking the lowest bit first makes targets and origins come out in
// ascending order, which the documented move order relies on.
inline int PopLowest(std::uint64_t& set) {
    const int square = std::countr_zero(set);
    set &= set - 1;
    return square;
}

}  // namespace

// Squares are split into file (low three bits) and rank. Indices 0 to 7 stand for the steps +8,
// -8, -1, +1, +7, -7, +9, -9, so below 4 is straight and from 4 on diagonal. From 4 to 31 both
// differences are -3 and the rank rises, which gives 6, and 31 - 4 is three steps of +9. Equal
// squares give 0, so callers pass two different ones.
int MoveGenerator::GetRayDirectionIndex(int a, int b) {
    const int fa = a & 7, ra = a >> 3, fb = b & 7, rb = b >> 3;
    if (fa == fb) return rb < ra ? 1 : 0;
    if (ra == rb) return fb >= fa ? 3 : 2;
    if (fa - fb == ra - rb) return rb < ra ? 7 : 6;
    if (fa - fb == rb - ra) return rb < ra ? 5 : 4;
    return 10;
}

// Walks outward from the square and lets the first occupied square decide, so a target behind
// another piece does not count. The target has to be part of allPiecesBB to be found. The range
// test also turns away the 10 that GetRayDirectionIndex returns for squares not on one line.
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
    // The table look-up rejects the targets that do not see the king even on an empty board, and
    // it also fails when there is no opponent king. Only the rest pay for the walk along the ray,
    // which finds the blockers.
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
    // Without an opponent king attKingIndex means nothing, so no line may be derived from it.
    if (attKingBB == 0) return false;
    const int d = GetRayDirectionIndex(attKingIndex, from);
    // A move that stays on the same side of the king on the same line still covers the slider.
    // With the king on 60 and a knight on 28, d is 1; the knight's target 45 is on no line with
    // 60, gives 10 and so leaves the line.
    if (d == 10 || GetRayDirectionIndex(attKingIndex, to) == d) return false;
    const Bitboard& board = position->bitboard;
    // Directions below 4 are files and ranks, where a rook can stand behind the piece; the others
    // are diagonals, where a bishop can. A queen fits both.
    const std::uint64_t sliders =
        board.Of(genForColorIndex, Queen) | board.Of(genForColorIndex, d < 4 ? Rook : Bishop);
    if (!DoesRayHitTarget(d, from, sliders)) return false;
    // The second ray starts at the king and must meet the moving piece first; any other piece in
    // between would still shield the king after the move.
    return DoesRayHitTarget(d, attKingIndex, 1ULL << from);
}

// Works backwards from the opponent king: a piece checks from exactly those squares that the same
// kind of piece would attack if it stood on the king's square. One set per kind then replaces a
// ray walk for every candidate move. It needs allPiecesBB, ownPiecesBB and attKingIndex of the
// current position.
void MoveGenerator::PrepareCheckTests() {
    // The generator is reused, so the sets of the previous position must go before the early
    // return; empty sets make the check tests answer no.
    checkSquares = {};
    discoverers = 0;
    if (attKingBB == 0) return;
    const int king = attKingIndex;
    const std::uint64_t diagonal = SliderAttacks::Bishop(king, allPiecesBB);
    const std::uint64_t straight = SliderAttacks::Rook(king, allPiecesBB);
    // The entries are indexed by the numeric value of PieceType, so their order must stay pawn,
    // knight, bishop, rook, queen. Pawns attack in one direction only, so the table of the other
    // colour is needed: a king on 36 is checked by White pawns on 27 and 29, the squares a Black
    // pawn on 36 attacks.
    checkSquares = {
        (genForColorIndex == White ? PMD::pawnAttacksBlack : PMD::pawnAttacksWhite)[king],
        PMD::knightAttacks[king],
        diagonal,
        straight,
        diagonal | straight,
    };
    const Bitboard& board = position->bitboard;
    const std::uint64_t queens = board.Of(genForColorIndex, Queen);
    // Sliders that would reach the king on an empty board, whatever stands in between; the loop
    // then looks at what does.
    std::uint64_t sliders =
        (PMD::bishopAttacks[king] & (board.Of(genForColorIndex, Bishop) | queens)) |
        (PMD::rookAttacks[king] & (board.Of(genForColorIndex, Rook) | queens));
    while (sliders != 0) {
        const std::uint64_t blockers =
            SliderAttacks::Between(king, PopLowest(sliders)) & allPiecesBB;
        // Clearing the lowest bit leaves zero only for a single blocker. With a rook on 4, the
        // king on 60 and an own knight alone on 28 between them, the knight becomes a discoverer.
        // Two blockers still shield the king when one leaves, and an enemy blocker is not ours to
        // move.
        if (blockers != 0 && (blockers & (blockers - 1)) == 0 && (blockers & ownPiecesBB) != 0)
            discoverers |= blockers;
    }
}

// Equals DoesRevealCheck for moves to empty squares, by look-up.
bool MoveGenerator::RevealsCheck(int from, int to) const {
    if ((discoverers & (1ULL << from)) == 0) return false;
    const int d = GetRayDirectionIndex(attKingIndex, from);
    // The ray runs from the king through the origin, so a target on it keeps the line covered. A
    // pawn going from 28 to 36 below a king on 60 uncovers nothing on the file.
    return (SliderAttacks::Ray(d, attKingIndex) & (1ULL << to)) == 0;
}

void MoveGenerator::GenPawnPushes_NotPinnedQuiescence(std::uint64_t remainingMove, int from,
                                                      bool includeChecks) {
    while (remainingMove != 0) {
        const int to = PopLowest(remainingMove);
        // The caller removed occupied targets only, so a double push can still arrive here with a
        // piece on the square it jumps over.
        const bool doublePush = to - from == 16 || from - to == 16;
        // promotionRankMask holds the targets that are not promotions, so a missing bit means the
        // last rank. Promotions are added even without includeChecks, since they belong to every
        // quiescence generation.
        if (!doublePush && (promotionRankMask & (1ULL << to)) == 0) {
            AddPromotions(from, to, Move::knightPromotion);
            continue;
        }
        if (!includeChecks) continue;
        // The square passed over is the mean of both ends: 12 to 28 passes 20.
        if (doublePush && (allPiecesBB & (1ULL << ((from + to) / 2))) != 0) continue;
        if ((CheckSquares(Pawn) & (1ULL << to)) != 0 || RevealsCheck(from, to)) {
            legalMoves.push_back(
                Move::GenMove(from, to, doublePush ? Move::doublePawnPush : Move::quietMove));
        }
    }
}

void MoveGenerator::GenPawnPushes_PinnedQuiescence(std::uint64_t remainingMove, int from,
                                                   int pinDir, bool includeChecks) {
    // Only a pin along the file (8) leaves a pawn its pushes. No promotion case is needed: for a
    // pawn one step from the last rank, the square ahead on the pinned file holds the pinner or
    // the king, so the caller's mask has already removed it.
    if (pinDir != 8 || !includeChecks) return;
    while (remainingMove != 0) {
        const int to = PopLowest(remainingMove);
        const bool doublePush = to - from == 16 || from - to == 16;
        if (doublePush && (allPiecesBB & (1ULL << ((from + to) / 2))) != 0) continue;
        if ((CheckSquares(Pawn) & (1ULL << to)) != 0 || RevealsCheck(from, to)) {
            legalMoves.push_back(
                Move::GenMove(from, to, doublePush ? Move::doublePawnPush : Move::quietMove));
        }
    }
}

void MoveGenerator::GenKnightMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                       bool includeChecks) {
    // Pinned knights never get here, because a knight's jump cannot stay on a pin line and the
    // caller leaves them out. Captures are kept unconditionally, quiet jumps only when they give
    // check directly or by uncovering a slider.
    while (permittedMoves != 0) {
        const int to = PopLowest(permittedMoves);
        if (enemyPiecesBB & (1ULL << to)) {
            legalMoves.push_back(Move::GenMove(from, to, Move::capture));
        } else if (includeChecks &&
                   ((CheckSquares(Knight) & (1ULL << to)) != 0 || RevealsCheck(from, to))) {
            legalMoves.push_back(Move::GenMove(from, to, Move::quietMove));
        }
    }
}

void MoveGenerator::GenBishopMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                       bool includeChecks) {
    // Directions 4 to 7 are the diagonals in the numbering of GetRayDirectionIndex, 0 to 3 the
    // straight lines, and the queen takes all eight. A pin direction of 0 stands for no pin, as
    // GetPinDirection answers 8, 1, 9 or 7.
    GenSliderRays<true>(permittedMoves, from, 4, 7, 0, includeChecks, Bishop);
}
void MoveGenerator::GenBishopMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                    bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 4, 7, GetPinDirection(from), includeChecks, Bishop);
}
void MoveGenerator::GenRookMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                     bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 3, 0, includeChecks, Rook);
}
void MoveGenerator::GenRookMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                  bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 3, GetPinDirection(from), includeChecks, Rook);
}
void MoveGenerator::GenQueenMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                      bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 7, 0, includeChecks, Queen);
}
void MoveGenerator::GenQueenMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                                   bool includeChecks) {
    GenSliderRays<true>(permittedMoves, from, 0, 7, GetPinDirection(from), includeChecks, Queen);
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

// Relies on the maps of CalculateBitBoards for this position: inCheck, the pin rays, the attacked
// squares and the occupancy. The blocks below follow the documented move order, so moving one
// changes which of two equally scored moves the search keeps.
void MoveGenerator::GenerateQuiescenceMoves(bool includeChecks, bool includeCastling) {
    if (inCheck) {
        // Every evasion (an empty list means mate); castling is never one.
        GenerateLegalMoves();
        return;
    }
    const Bitboard& board = position->bitboard;
    const PlayerColor us = genForColorIndex;
    const bool white = us == White;
    // Not being in check, the side may go to any square it does not occupy itself; no check ray
    // has to narrow the targets.
    const std::uint64_t targetMask = ~ownPiecesBB;
    // Without includeChecks the sets keep the values of an earlier position, so a generator must
    // test includeChecks before it reads them.
    if (includeChecks) PrepareCheckTests();
    const auto& pushTable = white ? PMD::pawnPushesWhite : PMD::pawnPushesBlack;
    const auto& attackTable = white ? PMD::pawnAttacksWhite : PMD::pawnAttacksBlack;

    for (remainingPieces = board.Of(us, Pawn); remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        const std::uint64_t pushes = pushTable[from] & ~allPiecesBB;
        const std::uint64_t captures = attackTable[from] & enemyPiecesBB;
        // A pin ray has a single piece between pinner and king, so an own piece standing on it is
        // the pinned one.
        if ((pinRayBB & (1ULL << from)) == 0) {
            GenPawnPushes_NotPinnedQuiescence(pushes, from, includeChecks);
            // Every capture belongs to the quiescence moves, so the capture generators of the full
            // generation serve unchanged.
            GenPawnCapture_NotPinned(captures, from);
        } else {
            const int pinDirection = GetPinDirection(from);
            GenPawnPushes_PinnedQuiescence(pushes, from, pinDirection, includeChecks);
            GenPawnCapture_Pinned(captures, from, pinDirection);
        }
    }
    for (remainingPieces = board.Of(us, Knight) & ~pinRayBB; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        GenKnightMoves_NotPinnedQuiescence(PMD::knightAttacks[from] & targetMask, from,
                                           includeChecks);
    }
    for (remainingPieces = board.Of(us, Bishop); remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenBishopMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenBishopMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    for (remainingPieces = board.Of(us, Rook); remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenRookMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenRookMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    for (remainingPieces = board.Of(us, Queen); remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if (pinRayBB & (1ULL << from))
            GenQueenMoves_PinnedQuiescence(targetMask, from, includeChecks);
        else
            GenQueenMoves_NotPinnedQuiescence(targetMask, from, includeChecks);
    }
    // A file of 8 or more means that no en passant capture is on offer, and it would index past
    // the row of target squares.
    if (position->enPassantTargetFile < 8) {
        const int target =
            Constants::enPassantFileToIndex[white ? 0 : 1][position->enPassantTargetFile];
        // The other colour's pawn attacks, taken from the target, give the squares a capturing
        // pawn can come from: for White and target 43 these are 34 and 36.
        const auto& reverse = white ? PMD::pawnAttacksBlack : PMD::pawnAttacksWhite;
        GenEnPassantMoves(board.Of(us, Pawn) & reverse[target]);
    }
    if (includeCastling) GeCastlingMoves();
    // A side without a king has no valid defKingIndex to look up.
    if (defKingBB != 0) {
        GenKingMovesQuiescence(PMD::kingAttacks[defKingIndex] & ~underAttackBB & ~ownPiecesBB,
                               includeChecks);
    }
}

}  // namespace chess
