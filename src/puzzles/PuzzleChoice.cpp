/*
 * Keeps one puzzle choice per app, created with defaults on first use, and draws custom puzzles by
 * it.
 */
#include "puzzles/PuzzleChoice.h"

#include <cmath>
#include <memory>

#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleRating.h"

namespace chess {

PuzzleChoice& ChosenPuzzles(platform::App& app) {
    if (PuzzleChoice* kept = app.Find<PuzzleChoice>()) return *kept;
    return app.Keep(std::make_unique<PuzzleChoice>());
}

std::optional<Puzzle> DrawCustomPuzzle(const PuzzleChoice& choice) {
    // A rating of 1512.6 with EASIER gives 1513 - 300 = 1213.
    const int target = static_cast<int>(std::lround(PuzzleRating::Read().rating)) + choice.offset;
    return DrawNearest(ReadPuzzlePool(), target, choice.themes, PuzzleRating::Recent());
}

}  // namespace chess
