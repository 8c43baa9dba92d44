/*
 * Turns packed moves into text and reads standard notation back into packed moves. The notation
 * writers need the position before the move, since they read the moving piece from its origin
 * square. They then make the move and take it back on that same position to learn whether it
 * checks or mates, so the position cannot be const. Reading hands the text to ReadSanMove and
 * matches the result against the position with MovesNamedBySan.
 */
#include "rules/Move.h"

#include "rules/FEN.h"
#include "rules/MoveGenerator.h"
#include "rules/MoveSanReader.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Indexed by the piece value modulo 6, which drops the colour; a pawn writes no letter.
constexpr const char* PIECE_LETTERS[6] = {"", "N", "B", "R", "Q", "K"};

// "#" when the move mates, "+" when it checks, else nothing. The position is left as it was,
// game state included.
const char* CheckMark(std::uint16_t move, Position& position) {
    // MakeMove may record a draw in gameState, so the old value is kept here and put back after
    // the move is undone.
    const Position::GameState state = position.gameState;
    position.MakeMove(move);
    const char* mark = "";
    // MakeMove has passed the turn, so this asks about the opponent. A stalemating move gets no
    // mark, because legal moves are looked for only under check.
    if (position.PlayerInCheck()) {
        MoveGenerator generator;
        mark = generator.GenerateLegalMoves(position, position.ColorToMove()).empty() ? "#" : "+";
    }
    position.UnmakeMove(move);
    position.gameState = state;
    return mark;
}

}  // namespace

std::string Move::Format(std::uint16_t move) {
    return "From: " + std::to_string(GetFrom(move)) + ", To: " + std::to_string(GetTo(move)) +
           ", Flag: " + std::to_string(GetFlag(move));
}

std::string Move::ToCoordinateText(std::uint16_t move) {
    std::string text = SquareName(GetFrom(move)) + SquareName(GetTo(move));
    const std::uint8_t flag = GetFlag(move);
    // Bit 8 marks a promotion and the low two bits pick the piece: flag 15 (8 + 4 + 3) gives q.
    if (flag & 8) text += "nbrq"[flag & 3];
    return text;
}

std::string Move::ConvertUshortToPNG(std::uint16_t move, Position& position) {
    const std::uint8_t flag = GetFlag(move);
    const int from = GetFrom(move);
    const int to = GetTo(move);
    std::string text;
    if (flag == kingCastle || flag == queenCastle) {
        text.append(flag == kingCastle ? "O-O" : "O-O-O");
    } else {
        text.append(PIECE_LETTERS[position.squareCentric.pieces[from] % 6]);
        text.append(SquareName(from));
        if ((flag & capture) != 0) text.push_back('x');  // en passant too
        text.append(SquareName(to));
        if (flag & knightPromotion) text.push_back("NBRQ"[flag & 3]);
    }
    text.append(CheckMark(move, position));
    return text;
}

std::string Move::ConvertUshortToSAN(std::uint16_t move, Position& position) {
    const std::uint8_t flag = GetFlag(move);
    const int from = GetFrom(move);
    const int to = GetTo(move);
    const int kind = position.squareCentric.pieces[from] % 6;
    const PlayerColor color = position.ColorToMove();
    std::string text;
    if (flag == kingCastle || flag == queenCastle) {
        text = flag == kingCastle ? "O-O" : "O-O-O";
    } else {
        const bool isCapture = (flag & 4) != 0;
        if (kind == static_cast<int>(PieceType::Pawn)) {
            // Two pawns that can capture on the same square come from different files, so the file
            // letter is always enough.
            if (isCapture) text += static_cast<char>('a' + (from & 7));
        } else {
            text = PIECE_LETTERS[kind];
            // Disambiguation looks at legal moves only: a pinned twin needs no mention.
            MoveGenerator generator;
            bool twin = false;
            bool twinOnFile = false;
            bool twinOnRank = false;
            for (const std::uint16_t other : generator.GenerateLegalMoves(position, color)) {
                const int otherFrom = GetFrom(other);
                if (GetTo(other) != to || otherFrom == from) continue;
                if (position.squareCentric.pieces[otherFrom] % 6 != kind) continue;
                twin = true;
                twinOnFile = twinOnFile || (otherFrom & 7) == (from & 7);
                twinOnRank = twinOnRank || (otherFrom >> 3) == (from >> 3);
            }
            if (twin) {
                // The file is preferred, even when the twin shares neither file nor rank: knights
                // on b1 and f3 give Nbd2. Rooks on e1 and e7 share the file, so the rank is
                // written: R1e2. Queens on h4, h1 and e4 going to e1 have a twin on the file and
                // one on the rank, so h4 is written in full.
                if (!twinOnFile) {
                    text += static_cast<char>('a' + (from & 7));
                } else if (!twinOnRank) {
                    text += static_cast<char>('1' + (from >> 3));
                } else {
                    text += SquareName(from);
                }
            }
        }
        if (isCapture) text += 'x';
        text += SquareName(to);
        if (flag & 8) {
            text += '=';
            text += "NBRQ"[flag & 3];
        }
    }

    text += CheckMark(move, position);
    return text;
}

std::uint16_t Move::ConvertPGNToUshort(std::string_view text, const Position& position) {
    std::string why;
    const std::optional<SanMove> san = ReadSanMove(text, why);
    if (!san) throw NotationError("\"" + std::string(text) + "\" " + why);
    const MoveList named = MovesNamedBySan(*san, position);
    if (named.size() > 1)
        throw NotationError("\"" + std::string(text) + "\" could be more than one move");
    return named.empty() ? 0 : named[0];
}

std::optional<std::uint16_t> Move::TryConvertPGNToUshort(std::string_view text,
                                                         const Position& position) {
    // Only NotationError is caught: ambiguous text gives nothing, just as unreadable text does,
    // and other exceptions pass through.
    try {
        return ConvertPGNToUshort(text, position);
    } catch (const NotationError&) {
        return std::nullopt;
    }
}

}  // namespace chess
