#pragma once

#include <optional>
#include <string>

#include "puzzles/PuzzleBatch.h"

namespace chess {

// Reads the puzzle at the stored position of the batch in play. A puzzle whose FEN does not
// read or whose line does not play legally from it is skipped with a log line: the stored
// position moves past it and the next one is read. A batch in play that cannot be played gives
// way to the other one, or with none to the shipped batch. Nothing when no puzzle can be played.
std::optional<Puzzle> ParsePuzzle();

}  // namespace chess
