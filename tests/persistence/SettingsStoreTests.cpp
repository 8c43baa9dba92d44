/*
 * Checks the key-value settings store directly on its own file, with whole numbers and texts as
 * the two kinds of value. Each test builds a store from a path and a log function, and a test that
 * needs persistence destroys it and builds another on the same path. Failures are expected to show
 * in return values, defaults and log lines, not as exceptions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PersistenceTestSupport.h"
#include "platform/settings/SettingsStore.h"

namespace chess {
namespace {

using testing::PersistenceTest;

class SettingsStoreTest : public PersistenceTest {
protected:
    // The "store" subfolder is not created by the fixture, so opening the store there also proves
    // that it makes missing parent folders.
    std::filesystem::path File() const { return Folder() / "store" / "settings.db"; }
    std::vector<std::string> log;
    // The callback keeps a pointer to the fixture and copies each line, as the view may not
    // outlast the call. Stores are locals of the test body, so they are gone before the fixture
    // is.
    SettingsStore::LogFunction Logger() {
        return [this](std::string_view line) { log.emplace_back(line); };
    }
};

TEST_F(SettingsStoreTest, IntegersAndTextsSurviveReopening) {
    {
        // The inner scope destroys this store, so the second one must get its values from the
        // file.
        SettingsStore store(File(), Logger());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("_GEMS"));
        EXPECT_EQ(store.GetInt("_GEMS", 100), 100);
        // Too large for 32 bits, so the write has to accept 64-bit numbers.
        EXPECT_TRUE(store.SetInt("_GEMS", 2'000'000'000'000));
        EXPECT_TRUE(store.SetInt("_GEMS", -7));  // overwrite
        EXPECT_TRUE(store.SetString("username", "O'Neil \"%\" 😀"));
        EXPECT_TRUE(store.SetString("empty", ""));
    }
    SettingsStore store(File(), Logger());
    EXPECT_EQ(store.GetInt("_GEMS", 100), -7);
    EXPECT_EQ(store.GetString("username"), "O'Neil \"%\" 😀");
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty text is a value, not an absent key, so the default is not used.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_TRUE(log.empty());
}

TEST_F(SettingsStoreTest, ReadingTheOtherKindGivesTheDefault) {
    SettingsStore store(File(), Logger());
    store.SetInt("number", 5);
    store.SetString("text", "5");
    EXPECT_EQ(store.GetString("number", "none"), "none");
    // Kinds are not converted: the text "5" is not read as the number 5.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    // A key changes kind when written as the other kind.
    store.SetString("number", "five");
    EXPECT_EQ(store.GetString("number"), "five");
    // A key holds one value, so writing the text removed the number 5 and the default comes back.
    EXPECT_EQ(store.GetInt("number", 0), 0);
}

TEST_F(SettingsStoreTest, DeleteRemovesOnlyThatKey) {
    SettingsStore store(File(), Logger());
    store.SetString("load_new_puzzles", "true");
    store.SetInt("_COUNTER_PUZZLE", 3);
    EXPECT_TRUE(store.DeleteKey("load_new_puzzles"));
    // Deleting an absent key counts as success; the result reports failures of the store, not
    // whether something was there.
    EXPECT_TRUE(store.DeleteKey("never_there"));
    EXPECT_FALSE(store.HasKey("load_new_puzzles"));
    EXPECT_EQ(store.GetInt("_COUNTER_PUZZLE"), 3);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The garbage is written before any store has made the folder, so the test has to create it.
    std::filesystem::create_directories(File().parent_path());
    {
        std::ofstream garbage(File(), std::ios::binary);
        garbage << std::string(8192, 'x');
    }
    SettingsStore store(File(), Logger());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_TRUE(store.SetInt("_GEMS", 5));
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.damaged-")) {
            ++movedAside;
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 8192u);  // kept as it was
        }
    }
    EXPECT_EQ(movedAside, 1);
    // One line for the whole recovery; the later reads and writes on the new file add none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("damaged"), std::string::npos);
}

TEST_F(SettingsStoreTest, UnusableFolderGivesDefaultsAndFailedWritesWithoutCrashing) {
    // A regular file where a folder is needed, so neither the folder nor the database in it can be
    // created.
    const auto blocker = Folder() / "not-a-folder";
    // The temporary stream is closed at the end of this statement, which leaves a real file on
    // disk.
    std::ofstream(blocker) << "file";
    SettingsStore store(blocker / "settings.db", Logger());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("_GEMS", 100), 100);
    EXPECT_EQ(store.GetString("username", "x"), "x");
    EXPECT_FALSE(store.SetInt("_GEMS", 1));
    EXPECT_FALSE(store.HasKey("_GEMS"));
    EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace chess
