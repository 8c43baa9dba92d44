#pragma once

#include <array>
#include <cstdint>

#include "rules/MoveList.h"
#include "rules/Pieces.h"

namespace chess {

class Position;

// Strictly legal moves without trial moves: one pass over the opponent's pieces maps the
// attacked squares, the checks with their rays and the pins with their pin rays, and every
// piece's moves are generated already restricted by these maps.
//
// The order of the result is part of the contract (the search keeps the first of equally scored
// moves; callers looking a move up by its squares take the first match): pawns by ascending
// origin (per pawn its pushes by ascending target, then its captures; promotions as knight,
// bishop, rook, queen), knights, bishops (rays +7, -7, +9, -9, each walked outward), rooks
// (+8, -8, -1, +1), queens (+8, -8, -1, +1, +7, -7, +9, -9), en passant, castling (queen side
// first), king moves by ascending target.
//
// A generator is reused: after each call its maps describe the position of that call. It must not
// be used by two threads at once.
class MoveGenerator {
public:
    // The moves of genForColorIndex (normally position.ColorToMove()). With includeQuiet every
    // legal move; otherwise the quiescence moves: captures, promotions, optionally quiet checking
    // moves and castling; in check always every legal evasion.
    MoveList GenerateLegalMoves(const Position& position, PlayerColor genForColorIndex,
                                bool includeQuiet = true, bool includeChecks = true,
                                bool includeCastling = true);

    void InitSearch(const Position& position, PlayerColor genForColorIndex);
    void CalculateBitBoards();
    void GenerateLegalMoves();
    void GenerateQuiescenceMoves(bool includeChecks, bool includeCastling);

    // True when the side (side-to-move flag, 1 White) has a legal move from one square to the
    // other.
    static bool CanPieceFromMoveTo(int from, int to, std::uint8_t sideToMove,
                                   const Position& position);
    // True when the opponent of genForColorIndex attacks the square.
    bool SquareAttackedBy(const Position& position, PlayerColor genForColorIndex, int square);
    // 8 (same file as the own king), 1 (same rank), 9 or 7 (diagonals).
    int GetPinDirection(int pinnedPieceIndex) const;

    // Check tests of the quiescence generation, on the occupancy before the move.
    bool DoesRevealCheck(int from, int to) const;
    bool DoesBishopCheckAfterMove(int from, int to) const;
    bool DoesRookCheckAfterMove(int from, int to) const;
    bool DoesQueenCheckAfterMove(int from, int to) const;
    // Direction index 0..7 from the first square towards the second, 10 when not on one line.
    static int GetRayDirectionIndex(int pinFrom, int pinTarget);
    bool DoesRayHitTarget(int reyDirectionIndex, int from, std::uint64_t targetBB) const;

    // Per-piece generators; each appends to legalMoves from a target set the caller restricted.
    // They rely on the maps of CalculateBitBoards (the quiescence ones also on the check tests
    // that GenerateQuiescenceMoves prepares), so they are meant to be called from the generation.
    void GenPawnPushes_NotPinned(std::uint64_t targets, int from);
    void GenPawnPushes_Pinned(std::uint64_t targets, int from, int pinDirection);
    void GenPawnCapture_NotPinned(std::uint64_t targets, int from);
    void GenPawnCapture_Pinned(std::uint64_t targets, int from, int pinDirection);
    void GenKnightMoves_NotPinned(std::uint64_t targets, int from);
    void GenBishopMoves_NotPinned(std::uint64_t targetMask, int from);
    void GenRookMoves_NotPinned(std::uint64_t targetMask, int from);
    void GenQueenMoves_NotPinned(std::uint64_t targetMask, int from);
    void GenBishopMoves_Pinned(std::uint64_t targetMask, int from);
    void GenRookMoves_Pinned(std::uint64_t targetMask, int from);
    void GenQueenMoves_Pinned(std::uint64_t targetMask, int from);
    void GenKingMoves(std::uint64_t targets);
    void GenEnPassantMoves(std::uint64_t eligiblePawns);
    void GenEnPassantSingle(int from);
    void GeCastlingMoves();
    void GenPawnPushes_NotPinnedQuiescence(std::uint64_t remainingMove, int from,
                                           bool includeChecks);
    void GenPawnPushes_PinnedQuiescence(std::uint64_t remainingMove, int from, int pinDir,
                                        bool includeChecks);
    void GenKnightMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                            bool includeChecks);
    void GenBishopMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                            bool includeChecks);
    void GenBishopMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from,
                                         bool includeChecks);
    void GenRookMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                          bool includeChecks);
    void GenRookMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from, bool includeChecks);
    void GenQueenMoves_NotPinnedQuiescence(std::uint64_t permittedMoves, int from,
                                           bool includeChecks);
    void GenQueenMoves_PinnedQuiescence(std::uint64_t permittedMoves, int from, bool includeChecks);
    void GenKingMovesQuiescence(std::uint64_t remainingMove, bool includeChecks);

    const Position* position = nullptr;  // not owned
    MoveList legalMoves;
    bool inCheck = false;
    bool inDoubleCheck = false;
    PlayerColor genForColorIndex = PlayerColor::White;
    PlayerColor genForColorIndexInverse = PlayerColor::Black;
    int defKingIndex = 0;
    std::uint64_t defKingBB = 0;
    int attKingIndex = 0;
    std::uint64_t attKingBB = 0;
    bool pinsExistInPosition = false;
    std::uint64_t underPawnAttackBB = 0;
    std::uint64_t underKnightAttackBB = 0;
    std::uint64_t underBishopAttackBB = 0;
    std::uint64_t underRookAttackBB = 0;
    std::uint64_t underQueenAttackBB = 0;
    std::uint64_t underKingAttackBB = 0;
    std::uint64_t underAttackBB = 0;
    std::uint64_t checkRayBB = 0;       // squares strictly between a checking slider and the king
    std::uint64_t checkingPieceBB = 0;  // the square of the first checker found (0 when none)
    std::uint64_t pinRayBB =
        0;  // per pin: the squares between pinner and king, pinned piece included
    std::uint64_t allPiecesBB = 0;
    std::uint64_t promotionRankMask = 0;  // targets that are not promotions
    std::uint64_t remainingPieces = 0;

private:
    template <bool Quiescence>
    void GenSliderRays(std::uint64_t targetMask, int from, int firstDirection, int lastDirection,
                       int pinDirection, bool includeChecks, PieceType kind);
    void AddPromotions(int from, int to, int baseFlag);
    bool GivesCheckQuietly(PieceType kind, int from, int to) const;
    // The quiescence check tests as set look-ups, prepared once per generation: the squares from
    // which each kind attacks the opponent king, and the own pieces whose move uncovers a check.
    void PrepareCheckTests();
    bool RevealsCheck(int from, int to) const;
    std::uint64_t CheckSquares(PieceType kind) const {
        return checkSquares[static_cast<std::size_t>(kind)];
    }

    std::array<std::uint64_t, 5> checkSquares{};  // by kind, Pawn to Queen
    std::uint64_t discoverers = 0;

    std::uint64_t ownPiecesBB = 0;
    std::uint64_t enemyPiecesBB = 0;
};

}  // namespace chess
