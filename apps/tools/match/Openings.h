#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "rules/Position.h"

namespace match {

std::vector<std::string> SplitWords(const std::string& s);

// The legal move written as coordinates ("e2e4", "e7e8q"; upper case and "=" allowed), or 0.
std::uint16_t FindMove(const chess::Position& pos, const std::string& text);

// An opening file: one opening a line as coordinate moves from the start position; blank lines
// and lines starting with "#" are skipped. Nothing, with error naming the file and line, when a
// move of an opening is unreadable or not legal where it stands, or the opening ends the game.
std::optional<std::vector<std::string>> ReadOpenings(std::istream& in, const std::string& fileName,
                                                     std::string& error);

}  // namespace match
