/*
 * Builds the notation of a move from the board before it is played, then plays it to see whether
 * it gives check or mate, and takes it back. The move must therefore be legal for the side to
 * move, and the caller's position changes for a moment during the call.
 */
#include "San.h"

#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

std::string ToSan(std::uint16_t move, Position& position) {
    const std::uint8_t flag = Move::GetFlag(move);
    const int from = Move::GetFrom(move);
    const int to = Move::GetTo(move);
    std::string text;
    if (flag == Move::kingCastle) {
        text = "O-O";
    } else if (flag == Move::queenCastle) {
        text = "O-O-O";
    } else {
        const std::uint8_t kind = position.squareCentric.pieces[from];
        // Flags from 8 up are promotions and from 12 up promotions that capture; the low two bits
        // pick the piece. Flag 15 counts as a capture and 15 & 3 = 3 gives "Q".
        const bool capture = flag == Move::capture || flag == Move::epCapture || flag >= 12;
        if (kind == 0) {
            if (capture) {
                // A pawn capture always names its file: from square 12, 12 & 7 = 4 gives "e".
                text += static_cast<char>('a' + (from & 7));
                text += 'x';
            }
            text += SquareName(to);
            if (flag >= 8) {
                text += '=';
                text += "NBRQ"[flag & 3];
            }
        } else {
            text += "NBRQK"[kind - 1];
            // Name the origin's file, else its rank, else both, when another piece of the same
            // kind can reach the same square.
            MoveGenerator generator;
            bool ambiguous = false;
            bool sameFile = false;
            bool sameRank = false;
            for (std::uint16_t other :
                 generator.GenerateLegalMoves(position, position.ColorToMove())) {
                const int otherFrom = Move::GetFrom(other);
                // Only a piece of the same kind from another square with the same target is a
                // rival.
                if (other == move || Move::GetTo(other) != to || otherFrom == from ||
                    position.squareCentric.pieces[otherFrom] != kind) {
                    continue;
                }
                ambiguous = true;
                sameFile |= (otherFrom & 7) == (from & 7);
                sameRank |= (otherFrom >> 3) == (from >> 3);
            }
            if (ambiguous) {
                // Rooks on e1 and e3 that both reach e2 share the file but not the rank, so the
                // move from e1 becomes "R1e2". With several rivals, one may share the file and
                // another the rank; then the full square is needed.
                if (!sameFile) {
                    text += static_cast<char>('a' + (from & 7));
                } else if (!sameRank) {
                    text += static_cast<char>('1' + (from >> 3));
                } else {
                    text += SquareName(from);
                }
            }
            if (capture) text += 'x';
            text += SquareName(to);
        }
    }
    position.MakeMove(move);
    // The opponent is now on move, so the check and the search for a reply are theirs.
    if (position.PlayerInCheck()) {
        MoveGenerator generator;
        text += generator.GenerateLegalMoves(position, position.ColorToMove()).empty() ? '#' : '+';
    }
    position.UnmakeMove(move);
    return text;
}

}  // namespace chess
