/*
 * Checks the bookkeeping that carries a player through two stored puzzle batches: which puzzle
 * follows a solved one, when a fresh batch is wanted, and what happens when a batch cannot be
 * stored or is too large. PuzzleProgress takes its state from the settings store, so the tests
 * that depend on it first make a TestFolder, then write batches, index and counter, and only then
 * call the code under test. Results are read back through SaveManager and the store's keys.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/PuzzleProgress.h"
#include "puzzles/PuzzleTestSupport.h"
#include "support/TestFolder.h"

namespace chess {
namespace {

using testing::MakeBatch;

// The step after a solved puzzle, for full and short batches.
TEST(PuzzleProgressTest, AdvanceMovesOnOrSwitchesAfterTheLastIndexPlayed) {
    // An index of 0 stands for batch 1 and 1 for batch 2; the counter is the position inside that
    // batch. The marker is the presence of LOAD_NEW_PUZZLES before and after the step.
    struct Case {
        const char* name;
        int size1, size2;  // 0: no such batch
        int index, counter;
        bool marker;
        int wantIndex, wantCounter;
        bool wantMarker;
    };
    // The switch comes at size minus 2, not below 0: with 500 puzzles, counter 497 moves to 498
    // and keeps the marker, while 498 changes batch, resets the counter to 0 and drops the marker.
    const Case cases[] = {
        {"middle of batch 1", 500, 500, 0, 17, true, 0, 18, true},
        {"497 goes on to 498", 500, 500, 0, 497, true, 0, 498, true},
        {"498 switches to batch 2", 500, 500, 0, 498, true, 1, 0, false},
        {"498 of batch 2 switches to batch 1", 500, 500, 1, 498, true, 0, 0, false},
        {"498 with batch 1 only starts batch 1 over", 500, 0, 0, 498, false, 0, 0, false},
        {"a batch of 10 switches after index 8", 10, 500, 0, 8, false, 1, 0, false},
        {"a batch of 10 goes on at index 7", 10, 500, 0, 7, false, 0, 8, false},
        {"a batch of 1 switches at once", 1, 500, 0, 0, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps a batch or marker of the row before from showing up
        // where this row wants none.
        testing::TestFolder folder("puzzle-progress");
        SettingsStore& store = GetSettingsStore();
        if (c.size1 > 0) store.SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(c.size1, "a"));
        if (c.size2 > 0) store.SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(c.size2, "b"));
        if (c.marker) store.SetString(StoredKeys::LOAD_NEW_PUZZLES, "true");
        SaveManager::INDEX_PUZZLE(c.index);
        SaveManager::COUNTER_PUZZLE(c.counter);
        PuzzleProgress::Advance();
        EXPECT_EQ(SaveManager::INDEX_PUZZLE(), c.wantIndex);
        EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), c.wantCounter);
        EXPECT_EQ(store.HasKey(StoredKeys::LOAD_NEW_PUZZLES), c.wantMarker);
    }
}

TEST(PuzzleProgressTest, TheRefreshComesFiftyBeforeTheEndOfAShortBatchAndAt450OfAFullOne) {
    // Fifty before the end, held between 0 and 450: 120 gives 70, 30 would give -20 and so gives
    // 0, and 2000 would give 1950 and so gives 450.
    EXPECT_EQ(PuzzleProgress::RefreshAt(500), 450);
    EXPECT_EQ(PuzzleProgress::RefreshAt(2000), 450);
    EXPECT_EQ(PuzzleProgress::RefreshAt(120), 70);
    EXPECT_EQ(PuzzleProgress::RefreshAt(30), 0);
    EXPECT_EQ(PuzzleProgress::LastIndex(500), 498);
    EXPECT_EQ(PuzzleProgress::LastIndex(1), 0);
}

// A refreshed batch that cannot be written (a full disk, say) leaves the refresh marker unwritten,
// so the menu asks for the refresh again; once the write works the marker follows it.
TEST(PuzzleProgressTest, TheRefreshMarkerIsWrittenOnlyAfterItsBatchIsStored) {
    testing::TestFolder folder("puzzle-progress");
    SettingsStore& store = GetSettingsStore();
    ASSERT_TRUE(store.SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(500, "a")));
    ASSERT_TRUE(store.SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(500, "b")));
    SaveManager::COUNTER_PUZZLE(PuzzleProgress::FULL_REFRESH_AT);
    ASSERT_TRUE(PuzzleProgress::NeedsDownload());

    // Every write of a batch fails; other keys are written as usual.
    sqlite3* other = nullptr;
    // Triggers are kept in the database file, so those made over this second connection also stop
    // writes made by the store's own.
    ASSERT_EQ(sqlite3_open((folder.Path() / "settings.db").string().c_str(), &other), SQLITE_OK);
    // Both statements are blocked, so the write fails whether the store inserts the row or updates
    // the existing one.
    for (const char* when : {"INSERT", "UPDATE"}) {
        const std::string trigger = std::string("CREATE TRIGGER no_batch_") + when + " BEFORE " +
                                    when +
                                    " ON settings WHEN NEW.key LIKE 'game_puzzle_arr%' "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
    }
    EXPECT_FALSE(PuzzleProgress::StoreDownloaded(MakeBatch(500, "c")));
    // The triggers let the marker's key through, so its absence shows that the failed batch write
    // held it back.
    EXPECT_FALSE(store.HasKey(StoredKeys::LOAD_NEW_PUZZLES));
    EXPECT_TRUE(PuzzleProgress::NeedsDownload());

    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER no_batch_INSERT; DROP TRIGGER no_batch_UPDATE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(PuzzleProgress::StoreDownloaded(MakeBatch(500, "c")));
    EXPECT_TRUE(store.HasKey(StoredKeys::LOAD_NEW_PUZZLES));
    EXPECT_FALSE(PuzzleProgress::NeedsDownload());
}

// A batch stored before it was capped is read whole at every start: too large, it counts as
// absent and the other batch comes into play.
TEST(PuzzleProgressTest, AStoredBatchOverThePuzzleCapCountsAsAbsent) {
    testing::TestFolder folder("puzzle-progress");
    SettingsStore& store = GetSettingsStore();
    // One puzzle over the cap is the smallest batch that must be refused.
    store.SetString(StoredKeys::PUZZLE_ARR1, MakeBatch(PuzzleProgress::MAX_BATCH_PUZZLES + 1, "a"));
    store.SetString(StoredKeys::PUZZLE_ARR2, MakeBatch(500, "b"));
    EXPECT_EQ(PuzzleProgress::BatchSize(StoredKeys::PUZZLE_ARR1), 0);
    EXPECT_TRUE(PuzzleProgress::NeedsDownload());
    // This call can change the batch in play, so the index is read after it: batch 1 counts as
    // size 0, which leaves index 1.
    EXPECT_TRUE(PuzzleProgress::PlayableBatchInPlay());
    EXPECT_EQ(SaveManager::INDEX_PUZZLE(), 1);
}

}  // namespace
}  // namespace chess
