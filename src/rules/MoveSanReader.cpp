/*
 * Turns the text of one chess move into its parts and then finds the legal moves that fit them.
 * Reading needs no position: it takes the check sign off the end, handles castling as a whole, and
 * peels the rest from the outside in until nothing may be left over. Matching generates the legal
 * moves of the side to move and keeps those that agree with every part given. Legality therefore
 * comes from the generator alone, and ambiguity shows as a list of more than one move.
 */
#include "rules/MoveSanReader.h"

#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

// The numbers match a piece code modulo 6, which MovesNamedBySan compares with. Only capitals
// count, so the "b" of "bxc3" stays a file and the move a pawn move.
int KindOfLetter(char letter) {
    switch (letter) {
        case 'P':
            return 0;
        case 'N':
            return 1;
        case 'B':
            return 2;
        case 'R':
            return 3;
        case 'Q':
            return 4;
        case 'K':
            return 5;
        default:
            return -1;
    }
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

}  // namespace

std::optional<SanMove> ReadSanMove(std::string_view text, std::string& why) {
    if (text.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    // One sign at most is removed; a second one stays behind and makes the destination test fail.
    if (text.back() == '+' || text.back() == '#') text.remove_suffix(1);
    SanMove san;
    if (text == "O-O" || text == "O-O-O") {
        san.castling = text == "O-O" ? SanMove::Castling::KingSide : SanMove::Castling::QueenSide;
        san.kind = 5;
        return san;
    }

    std::string_view body = text;
    if (!body.empty() && KindOfLetter(body.front()) >= 0) {
        san.kind = KindOfLetter(body.front());
        body.remove_prefix(1);
    }
    if (const std::size_t equals = body.find('='); equals != std::string_view::npos) {
        const std::string_view piece = body.substr(equals + 1);
        // A piece text that is not exactly one letter gives -1, and the range 1 to 4 then excludes
        // pawn and king too.
        const int promoted = piece.size() == 1 ? KindOfLetter(piece.front()) : -1;
        if (promoted < 1 || promoted > 4) {
            why = "promotes to no piece a pawn can become";
            return std::nullopt;
        }
        if (san.kind != 0) {
            why = "promotes a piece that is not a pawn";
            return std::nullopt;
        }
        san.promotion = promoted;
        body = body.substr(0, equals);
    }
    const std::string_view notAMove = "is not a move in standard notation";
    if (body.size() < 2 || !IsFile(body[body.size() - 2]) || !IsRank(body.back())) {
        why = notAMove;
        return std::nullopt;
    }
    // The file and rank tests above guarantee a valid square name, so the result can be
    // dereferenced.
    san.to = *SquareFromName(body.substr(body.size() - 2));
    body.remove_suffix(2);
    if (!body.empty() && body.back() == 'x') {
        san.capture = true;
        body.remove_suffix(1);
    }
    // Reading goes backwards, so the rank hint comes before the file hint: "Nb1d2" leaves "b1"
    // here, giving rank 0 and then file 1.
    if (!body.empty() && IsRank(body.back())) {
        san.fromRank = body.back() - '1';
        body.remove_suffix(1);
    }
    if (!body.empty() && IsFile(body.back())) {
        san.fromFile = body.back() - 'a';
        body.remove_suffix(1);
    }
    if (!body.empty()) {
        why = notAMove;
        return std::nullopt;
    }
    return san;
}

MoveList MovesNamedBySan(const SanMove& san, const Position& position) {
    MoveGenerator generator;
    MoveList named;
    for (const std::uint16_t move :
         generator.GenerateLegalMoves(position, position.ColorToMove())) {
        const std::uint8_t flag = Move::GetFlag(move);
        if (flag == Move::kingCastle || flag == Move::queenCastle) {
            const auto side = flag == Move::kingCastle ? SanMove::Castling::KingSide
                                                       : SanMove::Castling::QueenSide;
            if (san.castling == side) named.push_back(move);
            continue;
        }
        if (san.castling != SanMove::Castling::None) continue;
        const int from = Move::GetFrom(move);
        // The remainder modulo 6 drops the colour from the piece code.
        if (Move::GetTo(move) != san.to || position.squareCentric.pieces[from] % 6 != san.kind)
            continue;
        if ((san.fromFile >= 0 && (from & 7) != san.fromFile) ||
            (san.fromRank >= 0 && (from >> 3) != san.fromRank))
            continue;
        const bool capture = (flag & Move::capture) != 0;
        // The low two bits of a promotion flag count from knight to queen, so adding 1 gives the
        // kind: 3 becomes 4, the queen.
        const int promotion = (flag & Move::knightPromotion) ? (flag & 3) + 1 : -1;
        // Both must agree exactly, so a capture written without "x" or a promotion without its
        // piece names no move.
        if (capture == san.capture && promotion == san.promotion) named.push_back(move);
    }
    return named;
}

}  // namespace chess
