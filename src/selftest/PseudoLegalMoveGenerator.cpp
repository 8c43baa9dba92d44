/*
 * Builds move lists by plain movement rules, then filters them by trial. GeneratePseudoLegalMoves
 * binds a position, clears the shared list and lets one helper per kind of movement append to it.
 * GenerateLegalMoves copies that list, plays each move on the caller's position, keeps it if the
 * mover's king is not attacked, and takes it back. The helpers read the side, offsets and masks
 * that the init step leaves in the members and use members as loop variables, so they must run
 * after it and one at a time.
 */
#include "selftest/PseudoLegalMoveGenerator.h"

#include "rules/Constants.h"
#include "rules/Move.h"
#include "rules/Position.h"
#include "rules/PrecomputedMoveData.h"

namespace chess {
namespace {

using PMD = PrecomputedMoveData;

// Returns the lowest set square and clears it: 0b10100 gives 2 and leaves 0b10000. The set must
// not be empty, which the callers' loop conditions ensure.
int PopLowest(std::uint64_t& set) {
    const int square = BitOps::BitScanForward(set);
    set &= set - 1;
    return square;
}

}  // namespace

// Must run before the helpers, and again whenever the side to move changes, because the side,
// offsets and permitSquares are snapshots of the position at this moment.
void PseudoLegalMoveGenerator::InitMoveGenGenerateMoveseration(Position& pos, bool includeQuiet) {
    position = &pos;
    generateForWhite = pos.WhiteToMove();
    generateForWhiteByte = pos.sideToMove ^ 1;
    includeQuietMoves = includeQuiet;
    // White's block of piece sets starts at 0 and Black's at 7. Entry 6 of a block is that side's
    // whole occupancy, so the two sides' totals sit at 6 and 13.
    alliesColorOffset = generateForWhite ? 0 : 7;
    enemiesColorOffset = generateForWhite ? 7 : 0;
    permitSquares = ~pos.bitboard.pieces[alliesColorOffset + 6];
    moves.clear();
}

const MoveList& PseudoLegalMoveGenerator::GeneratePseudoLegalMoves(Position& pos,
                                                                   bool includeQuiet) {
    InitMoveGenGenerateMoveseration(pos, includeQuiet);
    GenPawnMoves();
    GenStepMoves(PieceType::Knight, PMD::knightAttacks.data());
    // Directions 0 to 3 are the rook's and 4 to 7 the bishop's, so the queen takes the full range.
    GenSlidingMoves(PieceType::Bishop, 4, 7);
    GenSlidingMoves(PieceType::Rook, 0, 3);
    GenSlidingMoves(PieceType::Queen, 0, 7);
    GenStepMoves(PieceType::King, PMD::kingAttacks.data());
    GenCastlingMoves();
    return moves;
}

// For each pawn the captures come first, then en passant, then the pushes, because a blocked push
// ends the pawn's turn with continue and would otherwise skip its captures.
void PseudoLegalMoveGenerator::GenPawnMoves() {
    const auto& p = position->bitboard.pieces;
    const auto& attacks = generateForWhite ? PMD::pawnAttacksWhite : PMD::pawnAttacksBlack;
    const int forward = generateForWhite ? 8 : -8;
    const int promotingRank = generateForWhite ? 6 : 1;
    const int startRank = generateForWhite ? 1 : 6;
    for (remainingPieces = p[alliesColorOffset + 0]; remainingPieces != 0;) {
        squareForm = static_cast<std::uint16_t>(PopLowest(remainingPieces));
        const int from = squareForm;
        const bool promoting = (from >> 3) == promotingRank;
        for (attcks = permitSquares & attacks[from] & p[enemiesColorOffset + 6]; attcks != 0;) {
            squareTo = static_cast<std::uint16_t>(PopLowest(attcks));
            if (promoting) {
                // Flags 12 to 15 are the four capturing promotions and 8 to 11 below the four
                // plain ones, so a pawn that reaches the last rank yields four moves per target
                // square.
                for (int flag = 12; flag <= 15; ++flag)
                    moves.push_back(Move::GenMove(from, squareTo, flag));
            } else {
                moves.push_back(Move::GenMove(from, squareTo, Move::capture));
            }
        }
        // A file of 8 or more means no en passant is possible. The target square is empty, so the
        // enemy occupancy mask above cannot find this capture.
        if (position->enPassantTargetFile < 8) {
            const int target = Constants::enPassantFileToIndex[generateForWhiteByte]
                                                              [position->enPassantTargetFile];
            if (attacks[from] & (1ULL << target))
                moves.push_back(Move::GenMove(from, target, Move::epCapture));
        }
        const int one = from + forward;
        // The range test comes first so that IsEmpty is not asked about a square off the board.
        if (one < 0 || one > 63 || !position->squareCentric.IsEmpty(one)) continue;
        if (promoting) {
            for (int flag = 8; flag <= 11; ++flag) moves.push_back(Move::GenMove(from, one, flag));
            continue;
        }
        moves.push_back(Move::GenMove(from, one, Move::quietMove));
        const int two = one + forward;
        // Reached only when the square in front is empty, so a double push cannot jump a piece. A
        // pawn on its start rank has two ranks ahead, and testing the rank first keeps the second
        // square on the board.
        if ((from >> 3) == startRank && position->squareCentric.IsEmpty(two)) {
            moves.push_back(Move::GenMove(from, two, Move::doublePawnPush));
        }
    }
}

// Serves knights and kings, whose targets depend only on their square. Own pieces are masked out
// beforehand, so an occupied target can only be an enemy and the move is a capture.
void PseudoLegalMoveGenerator::GenStepMoves(PieceType kind, const std::uint64_t* table) {
    const auto& p = position->bitboard.pieces;
    for (remainingPieces = p[alliesColorOffset + static_cast<int>(kind)]; remainingPieces != 0;) {
        squareForm = static_cast<std::uint16_t>(PopLowest(remainingPieces));
        for (attcks = table[squareForm] & permitSquares; attcks != 0;) {
            squareTo = static_cast<std::uint16_t>(PopLowest(attcks));
            const bool occupied = !position->squareCentric.IsEmpty(squareTo);
            moves.push_back(
                Move::GenMove(squareForm, squareTo, occupied ? Move::capture : Move::quietMove));
        }
    }
}

void PseudoLegalMoveGenerator::GenSlidingMoves(PieceType kind, int firstDirection,
                                               int lastDirection) {
    const auto& p = position->bitboard.pieces;
    const auto& sc = position->squareCentric;
    const PlayerColor own = position->ColorToMove();
    for (remainingPieces = p[alliesColorOffset + static_cast<int>(kind)]; remainingPieces != 0;) {
        squareForm = static_cast<std::uint16_t>(PopLowest(remainingPieces));
        for (int d = firstDirection; d <= lastDirection; ++d) {
            int square = squareForm;
            // The precomputed distance to the edge bounds the walk, so adding the offset never
            // wraps round to another rank or leaves the board.
            for (int step = 0; step < Constants::squaresToEdge[d][squareForm]; ++step) {
                square += Constants::directionOffsets[d];
                if (sc.IsEmpty(square)) {
                    moves.push_back(Move::GenMove(squareForm, square, Move::quietMove));
                    continue;
                }
                if (!sc.Holds(square, own)) {
                    moves.push_back(Move::GenMove(squareForm, square, Move::capture));
                }
                // The first piece met ends the ray, after its capture has been added if it is an
                // enemy.
                break;
            }
        }
    }
}

// The rights bits are 8 and 4 for White's queen and king side, 2 and 1 for Black's. The king's
// start, crossing and target squares must not be attacked; the legality filter sees just the
// target, so the other two have to be tested here.
void PseudoLegalMoveGenerator::GenCastlingMoves() {
    const std::uint8_t rights = position->castlingRights;
    const auto& sc = position->squareCentric;
    const PlayerColor enemy = generateForWhite ? PlayerColor::Black : PlayerColor::White;
    const auto empty = [&](int square) { return sc.IsEmpty(square); };
    const auto safe = [&](int square) { return !SquareAttackedBy(square, enemy); };
    if (generateForWhite) {
        // The b-file square must be empty for the rook to pass but may be attacked, since the king
        // does not cross it.
        if ((rights & 8) && safe(Squares::e1) && safe(Squares::d1) && safe(Squares::c1) &&
            empty(Squares::d1) && empty(Squares::c1) && empty(Squares::b1)) {
            moves.push_back(Move::GenMove(Squares::e1, Squares::c1, Move::queenCastle));
        }
        if ((rights & 4) && safe(Squares::e1) && safe(Squares::f1) && safe(Squares::g1) &&
            empty(Squares::f1) && empty(Squares::g1)) {
            moves.push_back(Move::GenMove(Squares::e1, Squares::g1, Move::kingCastle));
        }
    } else {
        if ((rights & 2) && safe(Squares::e8) && safe(Squares::d8) && safe(Squares::c8) &&
            empty(Squares::d8) && empty(Squares::c8) && empty(Squares::b8)) {
            moves.push_back(Move::GenMove(Squares::e8, Squares::c8, Move::queenCastle));
        }
        if ((rights & 1) && safe(Squares::e8) && safe(Squares::f8) && safe(Squares::g8) &&
            empty(Squares::f8) && empty(Squares::g8)) {
            moves.push_back(Move::GenMove(Squares::e8, Squares::g8, Move::kingCastle));
        }
    }
}

MoveList PseudoLegalMoveGenerator::GenerateLegalMoves(Position& pos, bool includeQuiet) {
    // A copy, so the loop does not depend on the reused member list.
    const MoveList pseudo = GeneratePseudoLegalMoves(pos, includeQuiet);
    // Taken before the loop because making a move passes the turn to the other side.
    const PlayerColor mover = pos.ColorToMove();
    const PlayerColor attacker = Opponent(mover);
    MoveList legal;
    for (const std::uint16_t move : pseudo) {
        pos.MakeMove(move);
        // Looked up after the move, since the king itself may have moved. Playing the move also
        // covers pins and en passant captures that open a line. The mover must have a king on the
        // board.
        const int king = BitOps::BitScanForward(pos.bitboard.Of(mover, PieceType::King));
        if (!pos.SquareAttackedBy(king, attacker)) legal.push_back(move);
        pos.UnmakeMove(move);
    }
    return legal;
}

bool PseudoLegalMoveGenerator::SquareAttackedBy(Position& pos, int attackedSquare,
                                                PlayerColor attackerColor) {
    // Binding the position also clears the move list, so a list returned earlier by
    // GeneratePseudoLegalMoves is emptied by this call.
    InitMoveGenGenerateMoveseration(pos, includeQuietMoves);
    return SquareAttackedBy(attackedSquare, attackerColor);
}

bool PseudoLegalMoveGenerator::SquareAttackedBy(int attackedSquare,
                                                PlayerColor attackerColor) const {
    // With no position bound yet the answer is false.
    return position != nullptr && position->SquareAttackedBy(attackedSquare, attackerColor);
}

}  // namespace chess
