/*
 * Decides which of two stored puzzle batches is played, at what position, and when and where a
 * downloaded one replaces the other. Questions about a batch go through Read, which keeps its
 * verdict on each text, so the rules see either a usable StoredBatch or null. The batch index, the
 * counter and the refresh marker belong together: a switch sets the index, resets the counter and
 * deletes the marker, which lets the batch that is then idle be refreshed in its turn.
 */
#include "puzzles/PuzzleProgress.h"

#include <algorithm>
#include <functional>
#include <map>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

bool Has(std::string_view key) { return GetSettingsStore().HasKey(key); }

// The marker counts by being present, whatever its value.
bool RefreshDone() { return Has(StoredKeys::LOAD_NEW_PUZZLES); }

bool RefreshDue() {
    // A full batch of 500 is due from counter 450, one of 30 puzzles from counter 0. The marker
    // keeps the idle batch from being fetched again while the same batch stays in play.
    return SaveManager::COUNTER_PUZZLE() >=
               PuzzleProgress::RefreshAt(PuzzleProgress::BatchSize(PuzzleProgress::KeyInPlay())) &&
           !RefreshDone();
}

bool Store(std::string_view key, std::string_view body) {
    if (GetSettingsStore().SetString(key, body)) return true;
    DevLog(std::string("The puzzle batch could not be stored as ") + std::string(key));
    return false;
}

// What a stored text held when it was last read. A batch of 500 lines is parsed and its lines
// played once, not again for every question about it (a puzzle skipped, the count, a switch).
struct ReadText {
    std::size_t length = 0;
    std::size_t hash = 0;
    std::optional<StoredBatch> batch;  // nothing when it counts as absent
    std::string whyAbsent;
};

ReadText ReadStored(const std::string& text) {
    ReadText read;
    // The byte limit is checked with 0 puzzles before parsing, so an oversized text is never
    // parsed; the puzzle count can only be checked afterwards.
    read.whyAbsent = PuzzleProgress::WhyTooLarge(text.size(), 0);
    if (!read.whyAbsent.empty()) return read;
    std::string error;
    auto puzzles = ReadPuzzleBatch(text, &error);
    if (!puzzles) {
        read.whyAbsent = error;
        return read;
    }
    read.whyAbsent = PuzzleProgress::WhyTooLarge(text.size(), puzzles->size());
    if (!read.whyAbsent.empty()) return read;
    StoredBatch batch;
    batch.puzzles = std::move(*puzzles);
    batch.whyNot.reserve(batch.puzzles.size());
    for (const Puzzle& puzzle : batch.puzzles) {
        std::string why;
        // One entry is added for each puzzle in the same order, because Plays uses the puzzle's
        // index to look up its reason.
        batch.whyNot.push_back(LinePlaysLegally(puzzle, &why) ? std::string() : why);
    }
    // The last element does not count here. In a batch of two where only index 1 plays, LastIndex
    // gives 0, nothing playable is found, and the batch is absent. An empty batch ends here too.
    if (batch.PlayableBetween(0, PuzzleProgress::LastIndex(batch.Size())) == 0) {
        read.whyAbsent = "no puzzle of it plays";
        return read;
    }
    read.batch = std::move(batch);
    return read;
}

// The stored texts as last read, by key; a text that has changed since is read again.
const ReadText& Read(std::string_view key) {
    // The map outlives the call, and its nodes do not move when another key is added, so callers
    // can hold batches of both keys at once. When a key's text has changed, the next read
    // overwrites its entry, and a pointer to the old batch must no longer be used.
    static std::map<std::string, ReadText, std::less<>> texts;
    static const ReadText notStored = [] {
        ReadText absent;
        absent.whyAbsent = "not stored";
        return absent;
    }();
    // This comes before the cache lookup, so a deleted key does not bring back its old batch.
    if (!Has(key)) return notStored;
    const std::string text = GetSettingsStore().GetString(key);
    const std::size_t hash = std::hash<std::string>{}(text);
    auto found = texts.find(key);
    // Length and hash stand in for the text, which is not kept. Rejected texts are remembered as
    // well, so the log line below is not repeated for an unchanged text.
    if (found != texts.end() && found->second.length == text.size() && found->second.hash == hash)
        return found->second;
    ReadText read = ReadStored(text);
    read.length = text.size();
    read.hash = hash;
    if (!read.batch)
        DevLog("Stored puzzle batch " + std::string(key) + " cannot be used: " + read.whyAbsent);
    return texts.insert_or_assign(std::string(key), std::move(read)).first->second;
}

}  // namespace

bool StoredBatch::Plays(int index) const {
    // An index outside the batch simply does not play, which lets PlayableBetween run past the end
    // or over an empty batch.
    return index >= 0 && index < Size() && whyNot[static_cast<size_t>(index)].empty();
}

int StoredBatch::PlayableBetween(int from, int last) const {
    int playable = 0;
    for (int index = std::max(from, 0); index <= last; ++index) playable += Plays(index) ? 1 : 0;
    return playable;
}

// Index 0 means batch 1; every other value means batch 2.
bool PuzzleProgress::CheckArrIndex() { return SaveManager::INDEX_PUZZLE() == 0; }

std::string_view PuzzleProgress::KeyInPlay() {
    return CheckArrIndex() ? StoredKeys::PUZZLE_ARR1 : StoredKeys::PUZZLE_ARR2;
}

std::string_view PuzzleProgress::IdleKey() {
    return CheckArrIndex() ? StoredKeys::PUZZLE_ARR2 : StoredKeys::PUZZLE_ARR1;
}

bool PuzzleProgress::AnyBatchStored() {
    return ReadBatch(StoredKeys::PUZZLE_ARR1) != nullptr ||
           ReadBatch(StoredKeys::PUZZLE_ARR2) != nullptr;
}

const StoredBatch* PuzzleProgress::ReadBatch(std::string_view key) {
    const ReadText& read = Read(key);
    return read.batch ? &*read.batch : nullptr;
}

int PuzzleProgress::BatchSize(std::string_view key) {
    const StoredBatch* batch = ReadBatch(key);
    return batch != nullptr ? batch->Size() : 0;
}

// Batches of 0, 1 or 2 puzzles all give 0, so a single puzzle is still played.
int PuzzleProgress::LastIndex(int n) { return std::max(0, n - 2); }

// A batch of 120 gives 70; one of 30 would give -20 and is raised to 0.
int PuzzleProgress::RefreshAt(int n) { return std::clamp(n - 50, 0, FULL_REFRESH_AT); }

bool PuzzleProgress::PlayableBatchInPlay() {
    if (ReadBatch(KeyInPlay()) != nullptr) return true;
    if (ReadBatch(IdleKey()) == nullptr) return false;
    // The log line must come before the index changes, since KeyInPlay and IdleKey both follow the
    // index and would swap names afterwards.
    DevLog("The puzzle batch " + std::string(KeyInPlay()) + " cannot be used (" +
           Read(KeyInPlay()).whyAbsent + "); " + std::string(IdleKey()) + " comes into play");
    SaveManager::INDEX_PUZZLE(CheckArrIndex() ? 1 : 0);
    SaveManager::COUNTER_PUZZLE(0);
    GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
    return true;
}

bool PuzzleProgress::NeedsDownload() {
    // An empty store needs two downloads: the first body fills batch 1, and this stays true until
    // another fills batch 2.
    return ReadBatch(StoredKeys::PUZZLE_ARR2) == nullptr || RefreshDue();
}

std::string PuzzleProgress::WhyTooLarge(std::size_t bytes, std::size_t puzzles) {
    // The limits themselves are allowed: 1000 puzzles pass, 1001 do not.
    if (bytes > MAX_BATCH_BYTES) {
        return std::to_string(bytes) + " bytes, more than the " +
               std::to_string(MAX_BATCH_BYTES / (1024 * 1024)) + " MB a batch may hold";
    }
    if (puzzles > static_cast<std::size_t>(MAX_BATCH_PUZZLES)) {
        return std::to_string(puzzles) + " puzzles, more than the " +
               std::to_string(MAX_BATCH_PUZZLES) + " a batch may hold";
    }
    return {};
}

bool PuzzleProgress::StoreDownloaded(std::string_view body) {
    const bool has1 = ReadBatch(StoredKeys::PUZZLE_ARR1) != nullptr;
    const bool has2 = ReadBatch(StoredKeys::PUZZLE_ARR2) != nullptr;
    if (!has1 && !has2) return Store(StoredKeys::PUZZLE_ARR1, body);
    if (has1 && !has2) return Store(StoredKeys::PUZZLE_ARR2, body);
    if (RefreshDue()) {
        // The marker only after its batch is stored: a failed write must be retried later.
        if (!Store(IdleKey(), body)) return false;
        return GetSettingsStore().SetString(StoredKeys::LOAD_NEW_PUZZLES, "true");
    }
    return false;
}

void PuzzleProgress::Advance() {
    const int counter = SaveManager::COUNTER_PUZZLE();
    // In a batch of 500, counter 497 moves to 498; at 498 the switch below happens.
    if (counter < LastIndex(BatchSize(KeyInPlay()))) {
        SaveManager::COUNTER_PUZZLE(counter + 1);
        return;
    }
    // Batch 2 is followed by batch 1. Batch 1 is followed by batch 2 only if that one is usable,
    // else batch 1 starts again from 0.
    const bool toSecond = CheckArrIndex() && ReadBatch(StoredKeys::PUZZLE_ARR2) != nullptr;
    SaveManager::INDEX_PUZZLE(toSecond ? 1 : 0);
    SaveManager::COUNTER_PUZZLE(0);
    GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
}

int PuzzleProgress::PuzzlesLeft() {
    auto whole = [](const StoredBatch* batch) {
        return batch != nullptr ? batch->PlayableBetween(0, LastIndex(batch->Size())) : 0;
    };
    const StoredBatch* inPlay = ReadBatch(KeyInPlay());
    const StoredBatch* idle = ReadBatch(IdleKey());
    // The puzzle screen starts the other batch when the one in play cannot be played.
    if (inPlay == nullptr) return whole(idle);
    // With counter 460 in a batch of 500 that all plays, indices 460 to 498 give 39; a refreshed
    // full idle batch adds 499, making 538.
    int left = inPlay->PlayableBetween(SaveManager::COUNTER_PUZZLE(), LastIndex(inPlay->Size()));
    if (RefreshDone()) left += whole(idle);
    return left;
}

}  // namespace chess
