#pragma once

#include <optional>
#include <string>

#include "puzzles/PuzzleBatch.h"

namespace chess {

// Reads the puzzle at the stored position of the batch in play. A puzzle whose FEN does not
// read or whose line does not play legally from it is skipped with a log line: the stored
// position moves past it and the next one is read. Nothing when no stored puzzle can be played.
std::optional<Puzzle> ParsePuzzle();

// Whether the line plays legally from the FEN (why not, when it does not).
bool LinePlaysLegally(const Puzzle& puzzle, std::string* why = nullptr);

}  // namespace chess
