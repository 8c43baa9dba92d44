#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess::test {

// The private data folder the suite points the app folders at (a fresh temporary folder).
std::filesystem::path PrivateFolder();

Position FromFen(const std::string& fen);
std::uint16_t FindMove(const Position& position, const std::string& coordinates);
std::int64_t CountLeaves(Position& position, int depth);

}  // namespace chess::test
