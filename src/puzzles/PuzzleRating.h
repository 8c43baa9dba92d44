#pragma once

#include <set>
#include <string>

#include "puzzles/Glicko2.h"
#include "puzzles/PuzzleBatch.h"

namespace chess {

// The player's puzzle rating and the rated puzzles played last, both kept in the settings
// store. A rated puzzle is one game against a player of the puzzle's rating: a win when it is
// solved with no wrong move and no hint.
class PuzzleRating {
public:
    static constexpr int RECENT_KEPT = 500;
    // The deviation of a puzzle that gives none.
    static constexpr int DEFAULT_PUZZLE_DEVIATION = 100;

    // The stored rating; a new player's when nothing (or nothing readable) is stored.
    static Glicko2Rating Read();
    static bool Write(const Glicko2Rating& rating);
    // Rates one puzzle, stores the new rating and the puzzle among the recent ones, and gives
    // the rating before and after.
    static std::pair<Glicko2Rating, Glicko2Rating> Record(const Puzzle& puzzle, bool won);
    // The ids of the rated puzzles played last.
    static std::set<std::string> Recent();
    // How a puzzle is known among the recent ones: its id, else its position and first move.
    static std::string Identity(const Puzzle& puzzle);
};

// The rating as shown, rounded to a whole number: "1523".
std::string RatingText(const Glicko2Rating& rating);
// The rating after a puzzle with its change: "1523 +12", "1490 -10", "1500 +0".
std::string RatingChangeText(const Glicko2Rating& before, const Glicko2Rating& after);

}  // namespace chess
