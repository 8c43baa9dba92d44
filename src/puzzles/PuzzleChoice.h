#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "puzzles/PuzzleBatch.h"

namespace chess {

// What the puzzle screen plays, kept by the app from the menu to the screen and from one
// puzzle to the next: the daily batch, custom puzzles from the rated pool, or a race.
struct PuzzleChoice {
    static constexpr int EASIER = -300;
    static constexpr int HARDER = 300;

    enum class Kind { Daily, Custom, Race };

    Kind kind = Kind::Daily;
    // The themes asked for; empty: any.
    std::vector<std::string> themes;
    // Added to the player's rating for the target: EASIER, 0 (as rated) or HARDER.
    int offset = 0;
};

PuzzleChoice& ChosenPuzzles(platform::App& app);

// The pool puzzle nearest to the player's rating plus the offset, with one of the themes, not
// among those played last; nothing when none is left.
std::optional<Puzzle> DrawCustomPuzzle(const PuzzleChoice& choice);

}  // namespace chess
