#include "puzzles/PuzzleLoader.h"

#include <algorithm>

#include "persistence/SaveManager.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/ShippedPuzzles.h"
#include "rules/DevLog.h"

namespace chess {

std::optional<Puzzle> ParsePuzzle() {
    if (!PuzzleProgress::PlayableBatchInPlay() &&
        (!StoreShippedPuzzles() || !PuzzleProgress::PlayableBatchInPlay())) {
        return std::nullopt;
    }
    // The rest of the batch in play, then the batch that follows it (the other one, or this one
    // again from its start); a batch that can be played has a puzzle that plays.
    for (int pass = 0; pass < 2; ++pass) {
        const std::string key(PuzzleProgress::KeyInPlay());
        const StoredBatch* batch = PuzzleProgress::ReadBatch(key);
        if (batch == nullptr) return std::nullopt;
        const int last = PuzzleProgress::LastIndex(batch->Size());
        const int from = std::max(SaveManager::COUNTER_PUZZLE(), 0);
        for (int index = from; index <= last; ++index) {
            if (batch->Plays(index)) {
                if (index != SaveManager::COUNTER_PUZZLE()) SaveManager::COUNTER_PUZZLE(index);
                return batch->puzzles[static_cast<size_t>(index)];
            }
            DevLog("Puzzle " + std::to_string(index) + " of " + key +
                   " skipped: " + batch->whyNot[static_cast<size_t>(index)]);
        }
        if (from > last) {
            DevLog("Puzzle " + std::to_string(from) + " of " + key +
                   " skipped: there is no puzzle at this position");
        } else {
            SaveManager::COUNTER_PUZZLE(last);
        }
        PuzzleProgress::Advance();
    }
    return std::nullopt;
}

}  // namespace chess
