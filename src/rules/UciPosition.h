#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Position.h"

namespace chess {

// The legal move of the position written as coordinates (e2e4, e7e8q), or 0.
std::uint16_t FindCoordinateMove(const Position& position, std::string_view text);

// Text from a UCI peer made safe to echo: control and non-ASCII bytes become '?', and text beyond
// `limit` characters is cut with "...".
std::string PrintableUciText(std::string_view text, std::size_t limit = 60);

// Reads the arguments of a UCI "position" command ("startpos" or "fen <fields>", then optionally
// "moves <coordinate moves>") into `position`. False with the reason in `error` when the start
// is unreadable (position unchanged); a move that is not legal ends the list there, true, with
// the reason in `error`.
bool ReadUciPosition(std::string_view arguments, Position& position, std::string& error);

}  // namespace chess
