/*
 * Turns FEN text into the separate fields of a position and refuses text that does not describe a
 * usable one. The constructor splits the text at single spaces, checks the placement first, then
 * reads whichever later fields are there, from left to right. That order matters: the en-passant
 * check needs the side to move, and the closing check test needs a board with one king per side. A
 * failure is thrown as FenError, which TryParse turns into an empty result and a message.
 */
#include "rules/FEN.h"

#include <vector>

#include "rules/Bitboard.h"
#include "rules/SquareCentric.h"

namespace chess {
namespace {

// Empty parts are kept, so "a  b" with two spaces gives "a", "" and "b", and empty text gives one
// empty part. The result therefore has at least one element, which lets the constructor read
// fields[0] unchecked. The parts are views into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A decimal number without sign, or nothing (also on overflow past the limit).
std::optional<std::uint64_t> Decimal(std::string_view text, std::uint64_t limit) {
    // Without this test the loop would not run and empty text would read as 0.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit stops long input early, before the 64-bit value can wrap with
        // the limits used here. With limit 255, "256" goes 2, 25, 256 and is refused at the last
        // digit.
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void CheckPlacement(std::string_view placement) {
    const std::vector<std::string_view> ranks = Split(placement, '/');
    if (ranks.size() != 8) {
        throw FenError("FEN placement " + Quoted(placement) + " has " +
                       std::to_string(ranks.size()) + " ranks, expected 8");
    }
    int kings[2] = {0, 0};
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        int squares = 0;
        for (char c : ranks[r]) {
            // A digit stands for that many empty squares, and neighbouring digits add up: "p34"
            // covers 1 + 3 + 4 = 8. The digits 0 and 9 end in the default case below and are
            // refused.
            if (c >= '1' && c <= '8') {
                squares += c - '0';
                continue;
            }
            switch (c) {
                case 'P':
                case 'N':
                case 'B':
                case 'R':
                case 'Q':
                case 'p':
                case 'n':
                case 'b':
                case 'r':
                case 'q':
                    ++squares;
                    break;
                case 'K':
                    ++kings[0];
                    ++squares;
                    break;
                case 'k':
                    ++kings[1];
                    ++squares;
                    break;
                default:
                    throw FenError("FEN placement " + Quoted(placement) +
                                   " holds the unknown character " +
                                   Quoted(std::string_view(&c, 1)));
            }
        }
        // The text starts with the eighth rank, so part r is rank 8 - r in the message: r = 0 is
        // rank 8, r = 7 is rank 1.
        if (squares != 8) {
            throw FenError("FEN placement " + Quoted(placement) + ": rank " +
                           std::to_string(8 - r) + " covers " + std::to_string(squares) +
                           " squares, expected 8");
        }
    }
    if (kings[0] != 1)
        throw FenError("FEN placement " + Quoted(placement) + " needs exactly one White king");
    if (kings[1] != 1)
        throw FenError("FEN placement " + Quoted(placement) + " needs exactly one Black king");
}

}  // namespace

// Squares count from a1 = 0 along the rank, then upwards: "c6" gives 5 * 8 + 2 = 42. Capital
// letters are refused.
std::optional<int> SquareFromName(std::string_view name) {
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') {
        return std::nullopt;
    }
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

std::string SquareName(int square) {
    // The masks keep both characters on the board for whatever number comes in, so 64 wraps round
    // to "a1" instead of giving a character past '8'.
    return {static_cast<char>('a' + (square & 7)), static_cast<char>('1' + ((square >> 3) & 7))};
}

FEN::FEN(std::string_view text) : initialStringFEN(text) {
    const std::vector<std::string_view> fields = Split(text, ' ');
    piecePlacment = std::string(fields[0]);
    CheckPlacement(fields[0]);
    // Since Split keeps empty parts, a trailing space after six fields counts as a seventh and is
    // refused.
    if (fields.size() > 6) {
        throw FenError("FEN " + Quoted(text) + " has " + std::to_string(fields.size()) +
                       " fields, at most 6 are allowed");
    }
    // A pawn on the first or last rank cannot come from play, and the move generator would
    // push it off the board.
    const std::vector<std::string_view> ranks = Split(fields[0], '/');
    // CheckPlacement has already made sure there are eight ranks, so front is rank 8 and back is
    // rank 1.
    for (const std::string_view edge : {ranks.front(), ranks.back()}) {
        if (edge.find_first_of("Pp") != std::string_view::npos) {
            throw FenError("FEN placement " + Quoted(fields[0]) + " has a pawn on rank 1 or 8");
        }
    }

    if (fields.size() >= 2) {
        if (fields[1] != "w" && fields[1] != "b") {
            throw FenError("FEN side to move " + Quoted(fields[1]) + " is neither \"w\" nor \"b\"");
        }
        sideToMove = fields[1] == "w" ? 1 : 0;
    }
    if (fields.size() >= 3) {
        // The default is all rights, so it must be cleared before the letters are collected; "-"
        // then leaves none.
        castlingRights = 0;
        const std::string_view castling = fields[2];
        if (castling != "-") {
            for (const char c : castling) {
                // The position in "kqKQ" is the bit number, giving k 1, q 2, K 4 and Q 8. "Kq"
                // thus becomes 4 + 2 = 6. Changing the order of this string changes the meaning of
                // castlingRights.
                const std::size_t letter = std::string_view("kqKQ").find(c);
                const std::uint8_t bit =
                    letter == std::string_view::npos ? 0 : static_cast<std::uint8_t>(1u << letter);
                if (bit == 0 || (castlingRights & bit) != 0) {
                    throw FenError("FEN castling field " + Quoted(castling) +
                                   " holds an unknown or repeated letter");
                }
                castlingRights |= bit;
            }
        }
    }
    if (fields.size() >= 4 && fields[3] != "-") {
        std::optional<int> square = SquareFromName(fields[3]);
        if (!square) {
            // A plain square index is accepted as well: "44" is the same as "e6", as 5 * 8 + 4 =
            // 44.
            if (auto index = Decimal(fields[3], 63)) square = static_cast<int>(*index);
        }
        if (!square) {
            throw FenError("FEN en-passant field " + Quoted(fields[3]) + " is not a square");
        }
        // Only the file is kept, so a square on another rank would offer a capture elsewhere.
        const int targetRank = sideToMove == 1 ? 5 : 2;
        if (*square / 8 != targetRank) {
            throw FenError("FEN en-passant field " + Quoted(fields[3]) + " is not on rank " +
                           std::to_string(targetRank + 1));
        }
        enPassantTargetFile = static_cast<std::uint8_t>(*square % 8);
    }
    // Both "-" and an empty field leave the clock at its default of 0.
    if (fields.size() >= 5 && fields[4] != "-" && !fields[4].empty()) {
        const auto clock = Decimal(fields[4], 255);
        if (!clock) {
            throw FenError("FEN halfmove clock " + Quoted(fields[4]) +
                           " is not a number from 0 to 255");
        }
        halfmoveClock = static_cast<std::uint8_t>(*clock);
    }
    if (fields.size() >= 6) {
        // Never used for play, so anything is accepted here; 0, below 0 or unreadable read as 1.
        const auto number = Decimal(fields[5], 0xFFFFFFFFULL);
        if (number && *number > 0) {
            // The counter is capped to fit eight bits while fullmoveNumber keeps the whole value:
            // 300 is stored as 255 and 300.
            fullmoveCounter = static_cast<std::uint8_t>(*number > 255 ? 255 : *number);
            fullmoveNumber = static_cast<std::uint32_t>(*number);
        } else {
            fullmoveCounter = 1;
        }
    }

    // A position where the side to move could take the king cannot come from play; refusing it
    // keeps move generation from ever capturing a king.
    const Bitboard bitboard(piecePlacment);
    const SquareCentric squareCentric(piecePlacment);
    const PlayerColor waiting = sideToMove == 1 ? PlayerColor::Black : PlayerColor::White;
    // CheckPlacement guarantees one king per side, so there is a bit to find here.
    const int king = BitOps::BitScanForward(bitboard.Of(waiting, PieceType::King));
    if (BitboardUtility::SquareAttackedBy(bitboard, squareCentric, king, Opponent(waiting))) {
        throw FenError("FEN " + Quoted(text) + ": the side not to move is in check");
    }
}

// Only FenError is caught; other exceptions, such as failed allocation, still reach the caller. On
// success error is left untouched.
std::optional<FEN> FEN::TryParse(std::string_view text, std::string* error) {
    try {
        return FEN(text);
    } catch (const FenError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace chess
