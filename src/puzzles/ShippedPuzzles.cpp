/*
 * Gives a player without a service key something to play by copying the batch in the read-only
 * data folder into the settings store. The text is parsed before it is stored, and progress is
 * reset only after the write has succeeded, so a failure leaves the stored progress as it was.
 */
#include "puzzles/ShippedPuzzles.h"

#include <fstream>
#include <sstream>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/PuzzleBatch.h"
#include "puzzles/PuzzleProgress.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {

std::filesystem::path ShippedPuzzlesFile() {
    return GetAppFolders().readOnlyData / "Puzzles" / "Batch1.json";
}

bool StoreShippedPuzzlesIfNeeded(const AppConfig& config) {
    if (!config.puzzleKey.Empty() || PuzzleProgress::AnyBatchStored()) return true;
    return StoreShippedPuzzles();
}

bool StoreShippedPuzzles() {
    const std::filesystem::path file = ShippedPuzzlesFile();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // When the file cannot be opened the parser is not run and the error stays empty, hence the
    // fallback text in the log.
    if (!in || !ReadPuzzleBatch(text.str(), &error)) {
        DevLog("The shipped puzzles " + file.string() +
               " cannot be used: " + (error.empty() ? std::string("cannot be read") : error));
        return false;
    }
    if (!GetSettingsStore().SetString(StoredKeys::PUZZLE_ARR1, text.str())) return false;
    SaveManager::INDEX_PUZZLE(0);
    SaveManager::COUNTER_PUZZLE(0);
    GetSettingsStore().DeleteKey(StoredKeys::LOAD_NEW_PUZZLES);
    DevLog("Stored the shipped puzzles as batch 1");
    return true;
}

}  // namespace chess
