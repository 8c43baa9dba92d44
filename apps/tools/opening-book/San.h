#pragma once

#include <cstdint>
#include <string>

namespace chess {

class Position;

// Standard algebraic notation of a move legal in the position (the position before the move):
// e4, Nf3, Nbd7, R1e2, exd5, e8=Q+, O-O, Qxf7#. It is what game collections hold and what the
// book builder reads back. The position is unchanged afterwards (its game state reads OnGoing).
std::string ToSan(std::uint16_t move, Position& position);

}  // namespace chess
