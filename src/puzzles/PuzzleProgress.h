#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/PuzzleBatch.h"

namespace chess {

// A stored batch as read: its puzzles, and for each one why its line does not play (empty when
// it plays).
struct StoredBatch {
    std::vector<Puzzle> puzzles;
    std::vector<std::string> whyNot;

    int Size() const { return static_cast<int>(puzzles.size()); }
    bool Plays(int index) const;
    // Puzzles that play from index `from` to `last`.
    int PlayableBetween(int from, int last) const;
};

// The two stored puzzle batches and the position in the one being played: which batch is in
// play, when the menu fetches a batch, where a download is stored, and the step after a solved
// puzzle. Every value lives in the settings store.
//
// A batch of n puzzles is played from index 0 to n - 2 (a full batch of 500 to 498, its last
// element never shown); the idle batch is refreshed once from index min(450, n - 50) on.
//
// A stored batch that does not read, is larger than a batch may hold, or of which no puzzle up
// to its last index played plays, counts as absent in every rule here: it is never played, a
// download may take its place.
class PuzzleProgress {
public:
    static constexpr int FULL_BATCH = 500;
    static constexpr int FULL_REFRESH_AT = 450;
    // The most a stored batch may hold. Every start reads the stored batches whole, so a huge
    // one would cost memory and time at each start; a full batch is under 1 MB, and the HTTP
    // answer is capped at the same 8 MB.
    static constexpr std::size_t MAX_BATCH_BYTES = 8 * 1024 * 1024;
    static constexpr int MAX_BATCH_PUZZLES = 2 * FULL_BATCH;

    // True when batch 1 ("game_puzzle_arr1") is in play.
    static bool CheckArrIndex();
    static std::string_view KeyInPlay();
    static std::string_view IdleKey();
    static bool AnyBatchStored();
    // A stored batch that does not count as absent; null otherwise. Each stored text is read
    // once, however often it is asked for; the batch lasts until the text under its key changes.
    static const StoredBatch* ReadBatch(std::string_view key);
    // Puzzles in a stored batch, 0 when it counts as absent.
    static int BatchSize(std::string_view key);

    // The last index played before the switch, and the index from which the idle batch is
    // refreshed, for a batch of n puzzles.
    static int LastIndex(int n);
    static int RefreshAt(int n);

    // When the batch in play counts as absent and the other does not, the other comes into
    // play at its start (with a log line). False when neither can be played.
    static bool PlayableBatchInPlay();
    // At every menu start: batch 2 is missing, or the batch in play is nearly used up and its
    // refresh has not been done.
    static bool NeedsDownload();
    // Why a batch of this many bytes and puzzles is not stored or played ("" when it may be).
    // Pass 0 puzzles to check the bytes before reading the body.
    static std::string WhyTooLarge(std::size_t bytes, std::size_t puzzles);
    // Stores a usable downloaded body by the feed's rules; false when it was dropped.
    static bool StoreDownloaded(std::string_view body);
    // The step after a solved puzzle: the next index, or the switch to the other batch.
    static void Advance();
    // Stored puzzles that can still be played: the rest of the batch in play, and the idle
    // batch when it has been refreshed for it (or the other batch alone when the one in play
    // counts as absent).
    static int PuzzlesLeft();
};

}  // namespace chess
