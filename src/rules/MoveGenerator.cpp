/*
 * Generates the legal moves of one side directly, without making and unmaking each candidate.
 * InitSearch clears the state of the last search, then CalculateBitBoards fills in the squares the
 * enemy attacks, the checking piece, the squares where a check can be blocked, and the pin lines.
 * The generating methods read these shared fields and append to legalMoves, so they are valid only
 * after both calls, in that order. Squares count from a1 = 0 to h8 = 63, so one rank up is +8 and
 * one file to the right is +1.
 */
#include "rules/MoveGenerator.h"

#include <array>
#include <bit>

#include "rules/Constants.h"
#include "rules/Move.h"
#include "rules/Position.h"
#include "rules/PrecomputedMoveData.h"
#include "rules/SliderAttacks.h"

namespace chess {
namespace {

using PMD = PrecomputedMoveData;
using enum PieceType;
using enum PlayerColor;

// Directions with a positive offset grow in square index when walked outward.
constexpr bool IsPositive(int d) { return Constants::directionOffsets[d] > 0; }

inline std::uint64_t BishopAttack(int s, std::uint64_t occupied) {
    return SliderAttacks::Bishop(s, occupied);
}
inline std::uint64_t RookAttack(int s, std::uint64_t occupied) {
    return SliderAttacks::Rook(s, occupied);
}

// The set must not be empty: countr_zero gives 64 for zero, which is no square.
inline int PopLowest(std::uint64_t& set) {
    const int square = std::countr_zero(set);
    set &= set - 1;
    return square;
}

// The set must not be empty, or the shift below would get a negative count.
inline int PopHighest(std::uint64_t& set) {
    const int square = 63 - std::countl_zero(set);
    set ^= 1ULL << square;
    return square;
}

// Offset magnitude of each direction index, to match a pin direction.
constexpr int DirectionMagnitude(int d) {
    const int offset = Constants::directionOffsets[d];
    return offset < 0 ? -offset : offset;
}

}  // namespace

// The generator can be reused, since each call starts from a fresh InitSearch. includeChecks and
// includeCastling have an effect only when includeQuiet is false; the full generation does not
// look at them.
MoveList MoveGenerator::GenerateLegalMoves(const Position& pos, PlayerColor colorIndex,
                                           bool includeQuiet, bool includeChecks,
                                           bool includeCastling) {
    InitSearch(pos, colorIndex);
    CalculateBitBoards();
    if (includeQuiet) {
        GenerateLegalMoves();
    } else {
        GenerateQuiescenceMoves(includeChecks, includeCastling);
    }
    return legalMoves;
}

void MoveGenerator::InitSearch(const Position& pos, PlayerColor colorIndex) {
    // Only the address is kept, so the position must stay alive and unchanged until generation
    // ends.
    position = &pos;
    genForColorIndex = colorIndex;
    genForColorIndexInverse = Opponent(colorIndex);
    legalMoves.clear();
    inCheck = false;
    inDoubleCheck = false;
    pinsExistInPosition = false;
    underPawnAttackBB = underKnightAttackBB = underBishopAttackBB = 0;
    underRookAttackBB = underQueenAttackBB = underKingAttackBB = underAttackBB = 0;
    checkRayBB = 0;
    checkingPieceBB = 0;
    pinRayBB = 0;
    defKingBB = pos.bitboard.Of(genForColorIndex, King);
    attKingBB = pos.bitboard.Of(genForColorIndexInverse, King);
    defKingIndex = BitOps::BitScanForward(defKingBB);
    attKingIndex = BitOps::BitScanForward(attKingBB);
    // Read in the negative: a pawn target whose bit is clear in this mask is a promotion square.
    promotionRankMask =
        genForColorIndex == White ? Constants::wrapMasks[3] : Constants::wrapMasks[7];
}

// Builds the enemy attack map first, then looks outward from the own king for checks and pins. The
// map also holds enemy pieces that are defended by their own side, which is what stops the king
// from capturing them.
void MoveGenerator::CalculateBitBoards() {
    const Bitboard& board = position->bitboard;
    const PlayerColor them = genForColorIndexInverse;
    ownPiecesBB = board.Of(genForColorIndex, All);
    enemyPiecesBB = board.Of(them, All);
    allPiecesBB = ownPiecesBB | enemyPiecesBB;
    // The defending king does not block its attackers: squares behind it stay attacked.
    const std::uint64_t occupied = allPiecesBB ^ defKingBB;

    const std::uint64_t pawns = board.Of(them, Pawn);
    // fileMasks counts from the right: index 7 is the a-file and 0 the h-file. Pawns on the edge
    // are masked out before the shift because they would wrap around: a2 (8) plus 7 is 15, which
    // is h2.
    if (them == White) {
        underPawnAttackBB =
            ((pawns & ~Constants::fileMasks[7]) << 7) | ((pawns & ~Constants::fileMasks[0]) << 9);
    } else {
        underPawnAttackBB =
            ((pawns & ~Constants::fileMasks[0]) >> 7) | ((pawns & ~Constants::fileMasks[7]) >> 9);
    }
    for (std::uint64_t set = board.Of(them, Knight); set != 0;)
        underKnightAttackBB |= PMD::knightAttacks[PopLowest(set)];
    for (std::uint64_t set = board.Of(them, Bishop); set != 0;)
        underBishopAttackBB |= BishopAttack(PopLowest(set), occupied);
    for (std::uint64_t set = board.Of(them, Rook); set != 0;)
        underRookAttackBB |= RookAttack(PopLowest(set), occupied);
    for (std::uint64_t set = board.Of(them, Queen); set != 0;) {
        const int s = PopLowest(set);
        underQueenAttackBB |= BishopAttack(s, occupied) | RookAttack(s, occupied);
    }
    // Counting the enemy king's neighbours as attacked keeps the two kings from standing side by
    // side.
    underKingAttackBB = PMD::kingAttacks[attKingIndex];
    underAttackBB = underPawnAttackBB | underKnightAttackBB | underBishopAttackBB |
                    underRookAttackBB | underQueenAttackBB | underKingAttackBB;

    if (defKingBB == 0) return;  // no king: nothing can be in check or pinned

    const int king = defKingIndex;
    // Pawn attacks are looked up backwards: an enemy pawn checks the king from just those squares
    // that an own pawn on the king's square would attack. For a white king on e1 (4) these are d2
    // (11) and f2 (13).
    const auto& ownPawnAttacks =
        genForColorIndex == White ? PMD::pawnAttacksWhite : PMD::pawnAttacksBlack;
    const std::uint64_t diagonal = BishopAttack(king, allPiecesBB);
    const std::uint64_t straight = RookAttack(king, allPiecesBB);
    // The order matters: slots 2 to 4 must hold the sliders, since the loop over check rays reads
    // them by index.
    const std::uint64_t checkers[5] = {
        ownPawnAttacks[king] & board.Of(them, Pawn),
        PMD::knightAttacks[king] & board.Of(them, Knight),
        diagonal & board.Of(them, Bishop),
        straight & board.Of(them, Rook),
        (diagonal | straight) & board.Of(them, Queen),
    };
    const std::uint64_t allCheckers =
        checkers[0] | checkers[1] | checkers[2] | checkers[3] | checkers[4];
    if (allCheckers != 0) {
        inCheck = true;
        // Clearing the lowest set bit leaves something only when there are two or more checkers.
        inDoubleCheck = (allCheckers & (allCheckers - 1)) != 0;
        // Keeps one checker, the lowest bit of the first kind that has any. In a double check it
        // does not matter which, because GenerateLegalMoves then makes king moves only.
        for (const std::uint64_t kind : checkers) {
            if (kind != 0) {
                checkingPieceBB = kind & (0 - kind);
                break;
            }
        }
        // Pawn and knight checks add no ray, so they can be answered only by capturing the checker
        // or moving the king.
        for (std::uint64_t sliders = checkers[2] | checkers[3] | checkers[4]; sliders != 0;) {
            checkRayBB |= SliderAttacks::Between(king, PopLowest(sliders));
        }
    }

    // These tables ignore the pieces in between, so they find every slider that lines up with the
    // king, however many pieces stand on the line.
    const std::uint64_t diagonalPinners =
        PMD::bishopAttacks[king] & (board.Of(them, Bishop) | board.Of(them, Queen));
    const std::uint64_t straightPinners =
        PMD::rookAttacks[king] & (board.Of(them, Rook) | board.Of(them, Queen));
    std::uint64_t pinners = (diagonalPinners | straightPinners) & ~allCheckers;
    if (pinners != 0) {
        while (pinners != 0) {
            const int s = PopLowest(pinners);
            const std::uint64_t ray = SliderAttacks::Between(king, s);
            const std::uint64_t blockers = ray & allPiecesBB;
            // A pin needs exactly one piece between king and slider, and it must be an own one. It
            // follows that an own piece standing on pinRayBB is itself pinned, so the generators
            // need just one bit test per piece. The pinner's own square is a legal target too, and
            // the later direction tests allow it.
            if (blockers != 0 && (blockers & (blockers - 1)) == 0 &&
                (blockers & ownPiecesBB) != 0) {
                pinRayBB |= ray;
                pinsExistInPosition = true;
            }
        }
    }
}

// Gives the pin line as the size of its square step: 8 for a file, 1 for a rank, 9 or 7 for the
// diagonals. It is meaningful only for a square in line with the king, because whatever fits no
// other case is taken as 7. With the king on e1 (4) and a piece on d2 (11), the file differs by -1
// and the rank by +1, so the result is 7.
int MoveGenerator::GetPinDirection(int square) const {
    const int file = square & 7;
    const int rank = square >> 3;
    const int kingFile = defKingIndex & 7;
    const int kingRank = defKingIndex >> 3;
    if (file == kingFile) return 8;
    if (rank == kingRank) return 1;
    if (file - kingFile == rank - kingRank) return 9;
    return 7;
}

// Relies on the four promotion flags being consecutive, knight to queen: base 8 gives 8 to 11, and
// base 12 gives the capturing forms 12 to 15.
void MoveGenerator::AddPromotions(int from, int to, int baseFlag) {
    legalMoves.push_back(Move::GenMove(from, to, baseFlag + 0));
    legalMoves.push_back(Move::GenMove(from, to, baseFlag + 1));
    legalMoves.push_back(Move::GenMove(from, to, baseFlag + 2));
    legalMoves.push_back(Move::GenMove(from, to, baseFlag + 3));
}

// The targets must already be limited to empty squares; only the square jumped over by a double
// step is tested here.
void MoveGenerator::GenPawnPushes_NotPinned(std::uint64_t targets, int from) {
    while (targets != 0) {
        const int to = PopLowest(targets);
        // The midpoint is the square jumped over: e2 (12) to e4 (28) gives 20, which is e3.
        if (to - from == 16 || from - to == 16) {
            if ((allPiecesBB & (1ULL << ((from + to) / 2))) == 0) {
                legalMoves.push_back(Move::GenMove(from, to, Move::doublePawnPush));
            }
        } else if ((promotionRankMask & (1ULL << to)) == 0) {
            AddPromotions(from, to, Move::knightPromotion);
        } else {
            legalMoves.push_back(Move::GenMove(from, to, Move::quietMove));
        }
    }
}

void MoveGenerator::GenPawnPushes_Pinned(std::uint64_t targets, int from, int pinDirection) {
    // A pawn pinned along a rank or diagonal would leave the line by any push.
    if (pinDirection != 8) return;
    while (targets != 0) {
        const int to = PopLowest(targets);
        if (to - from == 16 || from - to == 16) {
            if ((allPiecesBB & (1ULL << ((from + to) / 2))) == 0) {
                legalMoves.push_back(Move::GenMove(from, to, Move::doublePawnPush));
            }
        } else {
            // No promotion case is needed: on a file pin, the last-rank square in front of the
            // pawn holds either the king or the pinning piece, so the push is blocked.
            legalMoves.push_back(Move::GenMove(from, to, Move::quietMove));
        }
    }
}

void MoveGenerator::GenPawnCapture_NotPinned(std::uint64_t targets, int from) {
    while (targets != 0) {
        const int to = PopLowest(targets);
        if ((promotionRankMask & (1ULL << to)) == 0) {
            AddPromotions(from, to, Move::knightPromotionCapture);
        } else {
            legalMoves.push_back(Move::GenMove(from, to, Move::capture));
        }
    }
}

void MoveGenerator::GenPawnCapture_Pinned(std::uint64_t targets, int from, int pinDirection) {
    if (pinDirection != 9 && pinDirection != 7) return;
    // The pin direction has no sign, so it is applied the way the pawn moves. A white pawn on d2
    // (11) pinned to a king on e1 has direction 7 and may capture on 18, which is c3, and nowhere
    // else.
    const int along = genForColorIndex == White ? from + pinDirection : from - pinDirection;
    // Keeps the shift count below within the 64 bits.
    if (along < 0 || along > 63) return;
    // The targets come from the pawn attack table, so a step that wraps around the board edge is
    // dropped by this mask. Going through the unpinned form also turns a capture of the pinner on
    // the last rank into promotions.
    GenPawnCapture_NotPinned(targets & (1ULL << along), from);
}

void MoveGenerator::GenKnightMoves_NotPinned(std::uint64_t targets, int from) {
    while (targets != 0) {
        const int to = PopLowest(targets);
        const int flag = (enemyPiecesBB & (1ULL << to)) ? Move::capture : Move::quietMove;
        legalMoves.push_back(Move::GenMove(from, to, flag));
    }
}

bool MoveGenerator::GivesCheckQuietly(PieceType kind, int from, int to) const {
    return (CheckSquares(kind) & (1ULL << to)) != 0 || RevealsCheck(from, to);
}

// Walks the directions firstDirection..lastDirection outward (only those along the pin when
// pinDirection is not 0), keeping the targets in targetMask; the quiescence form keeps captures
// and, with includeChecks, the quiet moves that give check.
template <bool Quiescence>
void MoveGenerator::GenSliderRays(std::uint64_t targetMask, int from, int firstDirection,
                                  int lastDirection, int pinDirection, bool includeChecks,
                                  PieceType kind) {
    // The attack set already ends at the first piece in each direction, so the walk below needs no
    // blocking test. Splitting it by direction serves the order of the moves and the pin filter.
    const std::uint64_t attacks =
        (kind == Bishop ? BishopAttack(from, allPiecesBB)
         : kind == Rook ? RookAttack(from, allPiecesBB)
                        : BishopAttack(from, allPiecesBB) | RookAttack(from, allPiecesBB)) &
        targetMask;
    if (attacks == 0) return;
    for (int d = firstDirection; d <= lastDirection; ++d) {
        // The magnitude lets both ways along the pin through, towards the king and towards the
        // pinner: 8 accepts the offsets 8 and -8.
        if (pinDirection != 0 && DirectionMagnitude(d) != pinDirection) continue;
        std::uint64_t targets = attacks & SliderAttacks::Ray(d, from);
        const bool positive = IsPositive(d);
        while (targets != 0) {
            // Takes the nearest square first in either case: the lowest index when the direction
            // grows, the highest when it falls.
            const int to = positive ? PopLowest(targets) : PopHighest(targets);
            // Captures are kept in both forms. In the full form the next condition is true at
            // once, so the check test never runs there.
            if (enemyPiecesBB & (1ULL << to)) {
                legalMoves.push_back(Move::GenMove(from, to, Move::capture));
            } else if (!Quiescence || (includeChecks && GivesCheckQuietly(kind, from, to))) {
                legalMoves.push_back(Move::GenMove(from, to, Move::quietMove));
            }
        }
    }
}

// Direction indexes 0 to 3 are the straight lines and 4 to 7 the diagonals; a pin direction of 0
// means no restriction.
void MoveGenerator::GenBishopMoves_NotPinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 4, 7, 0, false, Bishop);
}
void MoveGenerator::GenRookMoves_NotPinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 0, 3, 0, false, Rook);
}
void MoveGenerator::GenQueenMoves_NotPinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 0, 7, 0, false, Queen);
}
// A bishop pinned along a file or rank gets no moves, since none of its directions has magnitude 8
// or 1. The same holds for a rook pinned on a diagonal.
void MoveGenerator::GenBishopMoves_Pinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 4, 7, GetPinDirection(from), false, Bishop);
}
void MoveGenerator::GenRookMoves_Pinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 0, 3, GetPinDirection(from), false, Rook);
}
void MoveGenerator::GenQueenMoves_Pinned(std::uint64_t targetMask, int from) {
    GenSliderRays<false>(targetMask, from, 0, 7, GetPinDirection(from), false, Queen);
}

// The targets must already exclude attacked squares and own pieces; nothing is tested again here.
void MoveGenerator::GenKingMoves(std::uint64_t targets) {
    while (targets != 0) {
        const int to = PopLowest(targets);
        const int flag = (enemyPiecesBB & (1ULL << to)) ? Move::capture : Move::quietMove;
        legalMoves.push_back(Move::GenMove(defKingIndex, to, flag));
    }
}

void MoveGenerator::GenEnPassantMoves(std::uint64_t eligiblePawns) {
    while (eligiblePawns != 0) GenEnPassantSingle(PopLowest(eligiblePawns));
}

// Both pawns leave their squares, so the capture is tested against the sliders directly: this
// covers a pawn pinned on a diagonal and the two pawns leaving the king's rank together.
void MoveGenerator::GenEnPassantSingle(int from) {
    const int file = position->enPassantTargetFile;
    // For file 3 with White to move, the pawn lands on 43 (d6) and the captured pawn stands on 35
    // (d5). For Black the same file gives 19 (d3) and 27 (d4).
    const int target = file + (genForColorIndex == White ? 40 : 16);
    const int captured = file + (genForColorIndex == White ? 32 : 24);
    // The target square is empty before the capture, so the last XOR adds the pawn there while the
    // other two remove pieces.
    const std::uint64_t occupied =
        allPiecesBB ^ (1ULL << from) ^ (1ULL << captured) ^ (1ULL << target);
    const Bitboard& board = position->bitboard;
    const PlayerColor them = genForColorIndexInverse;
    const std::uint64_t queens = board.Of(them, Queen);
    // Example: a white king on a5, white pawn on e5, black pawn on d5 and black rook on h5. Two
    // pieces stand between king and rook, so CalculateBitBoards sees no pin, yet the capture
    // clears the rank and exposes the king.
    if (RookAttack(defKingIndex, occupied) & (board.Of(them, Rook) | queens)) return;
    if (BishopAttack(defKingIndex, occupied) & (board.Of(them, Bishop) | queens)) return;
    legalMoves.push_back(Move::GenMove(from, target, Move::epCapture));
}

// The rights bits are 8 and 4 for White's queen and king side, 2 and 1 for Black's, matching mask
// indexes 0 to 3. The king's and rook's squares are not looked at, so the position must drop a
// right once its king or rook has moved or the rook has been captured.
void MoveGenerator::GeCastlingMoves() {
    const std::uint8_t rights = position->castlingRights;
    if (rights == 0 || defKingBB == 0) return;
    // Two masks are needed because the squares differ: on the queen side the b-file square must be
    // empty but may be attacked.
    const auto allowed = [this](int index) {
        return (Constants::castleNotAttackedMask[index] & underAttackBB) == 0 &&
               (Constants::castleEmptyMasks[index] & allPiecesBB) == 0;
    };
    if (genForColorIndex == White) {
        if ((rights & 8) && allowed(0)) legalMoves.push_back(Move::WHITE_QUEEN_CASTLE);
        if ((rights & 4) && allowed(1)) legalMoves.push_back(Move::WHITE_KING_CASTLE);
    } else {
        if ((rights & 2) && allowed(2)) legalMoves.push_back(Move::BLACK_QUEEN_CASTLE);
        if ((rights & 1) && allowed(3)) legalMoves.push_back(Move::BLACK_KING_CASTLE);
    }
}

// Appends moves in a fixed order: pawns, knights, bishops, rooks, queens, en passant, castling,
// king. Under a single check the targets are narrowed to capturing the checker or blocking its
// line, so nothing has to be filtered out afterwards.
void MoveGenerator::GenerateLegalMoves() {
    const std::uint64_t kingTargets =
        defKingBB == 0 ? 0 : PMD::kingAttacks[defKingIndex] & ~underAttackBB & ~ownPiecesBB;
    // No single capture or block answers two checkers, so only the king can move.
    if (inDoubleCheck) {
        GenKingMoves(kingTargets);
        return;
    }
    const Bitboard& board = position->bitboard;
    const PlayerColor us = genForColorIndex;
    const bool white = us == White;
    const std::uint64_t targetMask = inCheck ? (checkingPieceBB | checkRayBB) : ~ownPiecesBB;
    const auto& pushTable = white ? PMD::pawnPushesWhite : PMD::pawnPushesBlack;
    const auto& attackTable = white ? PMD::pawnAttacksWhite : PMD::pawnAttacksBlack;

    // Pawns: the push and capture targets of all pawns at once, then per pawn in ascending order
    // its pushes (ascending target) and its captures (ascending target). Pinned pawns take the
    // per-piece path.
    const std::uint64_t pawns = board.Of(us, Pawn);
    const std::uint64_t empty = ~allPiecesBB;
    // Pawns need two masks under check, because they block by pushing and take the checker only by
    // capturing.
    const std::uint64_t pushMask = inCheck ? checkRayBB : ~0ULL;
    const std::uint64_t captureMask = inCheck ? checkingPieceBB : enemyPiecesBB;
    const std::uint64_t notFileA = ~Constants::fileMasks[7];
    const std::uint64_t notFileH = ~Constants::fileMasks[0];
    std::uint64_t single, twice, captureLow, captureHigh;  // by the target's offset from the pawn
    if (white) {
        single = (pawns << 8) & empty;
        // The double step is worked out before the single step is cut down by pushMask. With a
        // rook on h4 checking a king on a4, the pawn on e2 can block on e4 although e3 is off the
        // line; masking first would lose that move.
        twice = ((single & Constants::rankMasks[2]) << 8) & empty & pushMask;
        single &= pushMask;
        captureLow = ((pawns & notFileA) << 7) & captureMask;
        captureHigh = ((pawns & notFileH) << 9) & captureMask;
    } else {
        single = (pawns >> 8) & empty;
        twice = ((single & Constants::rankMasks[5]) >> 8) & empty & pushMask;
        single &= pushMask;
        // For Black the edges swap roles: the -9 step wraps from the a-file, as a7 (48) minus 9 is
        // 39, which is h5.
        captureLow = ((pawns & notFileA) >> 9) & captureMask;
        captureHigh = ((pawns & notFileH) >> 7) & captureMask;
    }
    for (remainingPieces = pawns; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        const std::uint64_t bit = 1ULL << from;
        if (pinRayBB & bit) {
            // A pinned piece can never answer a check from another piece: it may move only along
            // its own pin line, which meets neither the checker nor the squares before it.
            if (!inCheck) {
                const int pinDirection = GetPinDirection(from);
                GenPawnPushes_Pinned(pushTable[from] & ~allPiecesBB, from, pinDirection);
                GenPawnCapture_Pinned(attackTable[from] & enemyPiecesBB, from, pinDirection);
            }
            continue;
        }
        if (white) {
            if (single & (bit << 8)) {
                // From 48 upwards the pawn stands on the seventh rank, so its next step promotes.
                if (from >= 48)
                    AddPromotions(from, from + 8, Move::knightPromotion);
                else
                    legalMoves.push_back(Move::GenMove(from, from + 8, Move::quietMove));
            }
            if (twice & (bit << 16))
                legalMoves.push_back(Move::GenMove(from, from + 16, Move::doublePawnPush));
            if (captureLow & (bit << 7)) {
                if (from >= 48)
                    AddPromotions(from, from + 7, Move::knightPromotionCapture);
                else
                    legalMoves.push_back(Move::GenMove(from, from + 7, Move::capture));
            }
            if (captureHigh & (bit << 9)) {
                if (from >= 48)
                    AddPromotions(from, from + 9, Move::knightPromotionCapture);
                else
                    legalMoves.push_back(Move::GenMove(from, from + 9, Move::capture));
            }
        } else {
            // The double step comes first for Black because its target has the lower index, which
            // keeps the targets ascending as they are for White.
            if (twice & (bit >> 16))
                legalMoves.push_back(Move::GenMove(from, from - 16, Move::doublePawnPush));
            if (single & (bit >> 8)) {
                // Below 16 a black pawn stands on the second rank and promotes with its next step.
                if (from < 16)
                    AddPromotions(from, from - 8, Move::knightPromotion);
                else
                    legalMoves.push_back(Move::GenMove(from, from - 8, Move::quietMove));
            }
            if (captureLow & (bit >> 9)) {
                if (from < 16)
                    AddPromotions(from, from - 9, Move::knightPromotionCapture);
                else
                    legalMoves.push_back(Move::GenMove(from, from - 9, Move::capture));
            }
            if (captureHigh & (bit >> 7)) {
                if (from < 16)
                    AddPromotions(from, from - 7, Move::knightPromotionCapture);
                else
                    legalMoves.push_back(Move::GenMove(from, from - 7, Move::capture));
            }
        }
    }
    // A pinned knight has no legal move, since no knight jump stays on the pin line.
    for (remainingPieces = board.Of(us, Knight) & ~pinRayBB; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        GenKnightMoves_NotPinned(PMD::knightAttacks[from] & targetMask, from);
    }
    // Pinned sliders stay in the loops when there is no check, as they may still move along the
    // pin; under check they are left out like pinned pawns.
    const std::uint64_t movable = inCheck ? ~pinRayBB : ~0ULL;
    for (remainingPieces = board.Of(us, Bishop) & movable; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        // A quick rejection by the table that ignores blockers: if no target is reachable even on
        // an empty board, the slider lookup is skipped.
        if ((PMD::bishopAttacks[from] & targetMask) == 0) continue;
        if (pinRayBB & (1ULL << from))
            GenBishopMoves_Pinned(targetMask, from);
        else
            GenBishopMoves_NotPinned(targetMask, from);
    }
    for (remainingPieces = board.Of(us, Rook) & movable; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if ((PMD::rookAttacks[from] & targetMask) == 0) continue;
        if (pinRayBB & (1ULL << from))
            GenRookMoves_Pinned(targetMask, from);
        else
            GenRookMoves_NotPinned(targetMask, from);
    }
    for (remainingPieces = board.Of(us, Queen) & movable; remainingPieces != 0;) {
        const int from = PopLowest(remainingPieces);
        if ((PMD::queenAttacks[from] & targetMask) == 0) continue;
        if (pinRayBB & (1ULL << from))
            GenQueenMoves_Pinned(targetMask, from);
        else
            GenQueenMoves_NotPinned(targetMask, from);
    }
    // The value 8 means that no en passant capture is possible.
    if (position->enPassantTargetFile < 8) {
        const int file = position->enPassantTargetFile;
        const int target = Constants::enPassantFileToIndex[white ? 0 : 1][file];
        // The capturing pawns are found from the target backwards, with the other colour's attack
        // table. For White taking on d6 (43), a black pawn there would attack c5 (34) and e5 (36),
        // which are the squares to look on.
        const auto& reverse = white ? PMD::pawnAttacksBlack : PMD::pawnAttacksWhite;
        std::uint64_t eligible = pawns & reverse[target];
        if (inCheck) {
            // Only taking the pawn that just advanced (and gives the check) can help.
            const int captured = file + (white ? 32 : 24);
            eligible = checkingPieceBB == (1ULL << captured) ? eligible & ~pinRayBB : 0;
        }
        GenEnPassantMoves(eligible);
    }
    // Castling out of check is illegal, so it is not even tried.
    if (!inCheck) GeCastlingMoves();
    GenKingMoves(kingTargets);
}

// The colour number is flipped before the cast, so sideToMove must be 0 or 1 and stand for the
// opposite PlayerColor value. Only the squares are compared: a promotion counts whatever the
// piece, and castling counts as the king's own two-file step.
bool MoveGenerator::CanPieceFromMoveTo(int from, int to, std::uint8_t sideToMove,
                                       const Position& pos) {
    MoveGenerator generator;
    const MoveList list =
        generator.GenerateLegalMoves(pos, static_cast<PlayerColor>(sideToMove ^ 1));
    for (const std::uint16_t move : list) {
        if (Move::GetFrom(move) == from && Move::GetTo(move) == to) return true;
    }
    return false;
}

// colorIndex names the side under attack: the answer is whether its opponent attacks the square.
// That side's king does not block lines, so squares behind it count as attacked. The call
// overwrites the search state and empties legalMoves.
bool MoveGenerator::SquareAttackedBy(const Position& pos, PlayerColor colorIndex, int square) {
    InitSearch(pos, colorIndex);
    CalculateBitBoards();
    return (underAttackBB & (1ULL << (square & 63))) != 0;
}

}  // namespace chess

namespace chess {
// The template body lives in this source file, so the quiescence form is instantiated here for
// calls from other source files to link. The full form is instantiated by its uses above.
template void MoveGenerator::GenSliderRays<true>(std::uint64_t, int, int, int, int, bool,
                                                 PieceType);
}  // namespace chess
