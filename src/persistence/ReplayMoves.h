#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace chess {

// The stored moves of a game (newest first, as rows keep them) in playing order, up to the
// first one that is not legal in the position the earlier ones lead to: a damaged row shows
// what precedes the damage and never puts an impossible move on a board. The cut is logged.
std::vector<std::uint16_t> ReadLegalMoves(std::string_view storedMoves);

}  // namespace chess
