#include "puzzles/PuzzleProgress.h"

#include <algorithm>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/DevLog.h"

namespace chess {

namespace {

bool Has(std::string_view key) { return GetSettingsStore().HasKey(key); }

bool RefreshDone() { return Has(StoredKeys::LOAD_NEW_PUZZLES); }

bool RefreshDue() {
    return SaveManager::COUNTER_PUZZLE() >=
               PuzzleProgress::RefreshAt(PuzzleProgress::BatchSize(PuzzleProgress::KeyInPlay())) &&
           !RefreshDone();
}

bool Store(std::string_view key, std::string_view body) {
    if (GetSettingsStore().SetString(key, body)) return true;
    DevLog(std::string("The puzzle batch could not be stored as ") + std::string(key));
    return false;
}

}  // namespace

bool PuzzleProgress::CheckArrIndex() { return SaveManager::INDEX_PUZZLE() == 0; }

std::string_view PuzzleProgress::KeyInPlay() {
    return CheckArrIndex() ? StoredKeys::PUZZLE_ARR1 : StoredKeys::PUZZLE_ARR2;
}

bool PuzzleProgress::AnyBatchStored() {
    return Has(StoredKeys::PUZZLE_ARR1) || Has(StoredKeys::PUZZLE_ARR2);
}

std::optional<std::vector<Puzzle>> PuzzleProgress::ReadBatch(std::string_view key) {
    if (!Has(key)) return std::nullopt;
    std::string error;
    auto batch = ReadPuzzleBatch(GetSettingsStore().GetString(key), &error);
    if (!batch) DevLog(std::string("Stored puzzle batch ") + std::string(key) + ": " + error);
    return batch;
}

int PuzzleProgress::BatchSize(std::string_view key) {
    const auto batch = ReadBatch(key);
    return batch ? static_cast<int>(batch->size()) : 0;
}

int PuzzleProgress::LastIndex(int n) { return std::max(0, n - 2); }

int PuzzleProgress::RefreshAt(int n) { return std::clamp(n - 50, 0, FULL_REFRESH_AT); }

bool PuzzleProgress::NeedsDownload() { return !Has(StoredKeys::PUZZLE_ARR2) || RefreshDue(); }

bool PuzzleProgress::StoreDownloaded(std::string_view body) {
    const bool has1 = Has(StoredKeys::PUZZLE_ARR1);
    const bool has2 = Has(StoredKeys::PUZZLE_ARR2);
    if (!has1 && !has2) return Store(StoredKeys::PUZZLE_ARR1, body);
    if (has1 && !has2) return Store(StoredKeys::PUZZLE_ARR2, body);
    if (RefreshDue()) {
        // The marker only after its batch is stored: a failed write must be retried later.
        const std::string_view idle =
            CheckArrIndex() ? StoredKeys::PUZZLE_ARR2 : StoredKeys::PUZZLE_ARR1;
        if (!Store(idle, body)) return false;
        return GetSettingsStore().SetString(StoredKeys::LOAD_NEW_PUZZLES, "true");
    }
    return false;
}

void PuzzleProgress::Advance() {
    const int counter = SaveManager::COUNTER_PUZZLE();
    if (counter < LastIndex(BatchSize(KeyInPlay()))) {
        SaveManager::COUNTER_PUZZLE(counter + 1);
        return;
    }
    const bool toSecond = CheckArrIndex() && Has(StoredKeys::PUZZLE_ARR2);
    SaveManager::INDEX_PUZZLE(toSecond ? 1 : 0);
    SaveManager::COUNTER_PUZZLE(0);
    GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
}

int PuzzleProgress::PuzzlesLeft() {
    const int n = BatchSize(KeyInPlay());
    int left = n == 0 ? 0 : std::max(0, LastIndex(n) + 1 - SaveManager::COUNTER_PUZZLE());
    if (RefreshDone()) {
        const std::string_view idle =
            CheckArrIndex() ? StoredKeys::PUZZLE_ARR2 : StoredKeys::PUZZLE_ARR1;
        const int m = BatchSize(idle);
        if (m > 0) left += LastIndex(m) + 1;
    }
    return left;
}

}  // namespace chess
