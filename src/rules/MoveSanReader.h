#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/MoveList.h"

namespace chess {

class Position;

// One move in standard algebraic notation as its text says it, before any position is known.
struct SanMove {
    enum class Castling : std::uint8_t { None, KingSide, QueenSide };
    Castling castling = Castling::None;
    int kind = 0;  // moving piece: 0 pawn .. 5 king
    int to = -1;
    int fromFile = -1;  // origin hints, -1 where the text gives none
    int fromRank = -1;
    bool capture = false;
    int promotion = -1;  // kind promoted to (1 knight .. 4 queen), -1 for none
};

// Reads the text of one move: O-O, O-O-O, or an optional piece letter, origin hints (file, rank
// or both), "x" for a capture, the destination, "=" with N, B, R or Q, and one "+" or "#".
// Nothing, with the reason in `why`, for any other text (KO-O, e8=K, Nz9).
std::optional<SanMove> ReadSanMove(std::string_view text, std::string& why);

// The legal moves of the side to move that the move names: its piece from a square that fits the
// hints, to its destination, capturing when it says so and promoting to what it says. One when
// the text names a move, none when no piece can make it, more when the hints leave a choice.
MoveList MovesNamedBySan(const SanMove& san, const Position& position);

}  // namespace chess
