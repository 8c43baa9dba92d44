#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "puzzles/PuzzleBatch.h"

namespace chess {

// The two stored puzzle batches and the position in the one being played: which batch is in
// play, when the menu fetches a batch, where a download is stored, and the step after a solved
// puzzle. Every value lives in the settings store.
//
// A batch of n puzzles is played from index 0 to n - 2 (a full batch of 500 to 498, its last
// element never shown); the idle batch is refreshed once from index min(450, n - 50) on.
class PuzzleProgress {
public:
    static constexpr int FULL_BATCH = 500;
    static constexpr int FULL_REFRESH_AT = 450;

    // True when batch 1 ("game_puzzle_arr1") is in play.
    static bool CheckArrIndex();
    static std::string_view KeyInPlay();
    static bool AnyBatchStored();
    // The puzzles of a stored batch; nothing when it is absent or unusable.
    static std::optional<std::vector<Puzzle>> ReadBatch(std::string_view key);
    // Puzzles in a stored batch, 0 when absent or unusable.
    static int BatchSize(std::string_view key);

    // The last index played before the switch, and the index from which the idle batch is
    // refreshed, for a batch of n puzzles.
    static int LastIndex(int n);
    static int RefreshAt(int n);

    // At every menu start: batch 2 is missing, or the batch in play is nearly used up and its
    // refresh has not been done.
    static bool NeedsDownload();
    // Stores a usable downloaded body by the feed's rules; false when it was dropped.
    static bool StoreDownloaded(std::string_view body);
    // The step after a solved puzzle: the next index, or the switch to the other batch.
    static void Advance();
    // Stored puzzles not yet played: the rest of the batch in play, and the idle batch when it
    // has been refreshed for it.
    static int PuzzlesLeft();
};

}  // namespace chess
