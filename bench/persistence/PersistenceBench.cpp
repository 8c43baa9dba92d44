// Saved-game writes and reads, and reading the list of archived games, on a real database file
// in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlHelper.h"
#include "persistence/StoredSettings.h"
#include "rules/AppFolders.h"

namespace chess {
namespace {

// A typical game of 80 moves with a clock.
std::string MovesText() {
    // Builds 80 numbers joined by colons, with the separator put before every entry but the first:
    // "4096:4133:4170" and so on up to 7019. Each has four digits, so the text is always 80 * 4 +
    // 79 = 399 characters long.
    std::string text;
    for (int move = 0; move < 80; ++move) {
        if (!text.empty()) text += ':';
        text += std::to_string(4096 + move * 37);
    }
    return text;
}

// Rows differ only in their title, "game 0", "game 1" and so on. The read benchmark rebuilds the
// same titles to look them up for player 1, so the two spellings must stay equal.
PlayerDb::SavedGameRecord SavedGame(int i) {
    return PlayerDb::SavedGameRecord{.playerID = 1,
                                     .moves = MovesText(),
                                     .timeUsage = MovesText(),
                                     .AIStrength = std::string("2"),
                                     .isHumanWhite = std::string("True"),
                                     .startDate = std::string("2026-12-23 10:00:00"),
                                     .gameTitle = "game " + std::to_string(i),
                                     .unmakesLimit = 1000,
                                     .timeControll = std::string("300+5"),
                                     .isHumanVsHuman = std::string("False")};
}

// The same game as a finished one, with an end date and a result. All rows belong to player 1, the
// player whose list is read back.
PlayerDb::GameRecord Archived(int i) {
    return PlayerDb::GameRecord{.playerID = 1,
                                .moves = MovesText(),
                                .timeUsage = MovesText(),
                                .AIStrength = std::string("2"),
                                .isHumanWhite = std::string("True"),
                                .startDate = std::string("2026-12-23 10:00:00"),
                                .endDate = std::string("2026-12-23 10:30:00"),
                                .gameTitle = "game " + std::to_string(i),
                                .unmakesLimit = 1000,
                                .timeControll = std::string("300+5"),
                                .gameResult = std::string("1-0:Checkmate"),
                                .isHumanVsHuman = std::string("False")};
}

// A fresh private data folder for one benchmark.
class Folder {
public:
    // The process id keeps parallel runs apart and the counter keeps folders within one run apart:
    // process 4242 gets endings 4242-0, 4242-1 and so on. Leftovers under the same name are
    // removed first. The database and the settings store are closed after the folder is switched,
    // so that the next use opens them anew in the new place.
    Folder() {
        path_ = std::filesystem::temp_directory_path() /
                ("chess-bench-persistence-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        AppFolders folders = GetAppFolders();
        folders.privateData = path_;
        SetAppFolders(folders);
        SqlHelper::Close();
        CloseSettingsStore();
    }
    // Both stores are closed before their files are deleted from under them.
    ~Folder() {
        SqlHelper::Close();
        CloseSettingsStore();
        std::filesystem::remove_all(path_);
    }

private:
    // Shared by all Folder objects, since the library may call one benchmark function several
    // times while it settles on an iteration count, and each call makes a new Folder.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// 1,000 saved games written one by one, each its own committed (synced) transaction.
void BM_Write1000SavedGames(benchmark::State& state) {
    Folder folder;
    std::vector<PlayerDb::SavedGameRecord> rows;
    // The rows are built ahead of the timed loop, so the cost of composing their texts is not
    // measured.
    for (int i = 0; i < 1000; ++i) rows.push_back(SavedGame(i));
    PlayerDbWriter writer;
    writer.OpenDB();
    for (auto _ : state) {
        for (const auto& row : rows) writer.WriteToSavedGames(row);
        // Emptying the table is kept off the clock. It gives each iteration the same start, an
        // empty table, instead of one already holding these 1,000 titles.
        state.PauseTiming();
        SqlHelper::Instance().Manager().Execute("DELETE FROM SavedGames;");
        state.ResumeTiming();
    }
    writer.CloseDB();
    // One iteration handles 1,000 games, so the reported items per second are games per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Write1000SavedGames)->Unit(benchmark::kMillisecond);

// 1,000 single saved-game reads by player and title, as resuming does.
void BM_Read1000SavedGames(benchmark::State& state) {
    Folder folder;
    PlayerDbWriter writer;
    writer.OpenDB();
    // Filling the table is untimed preparation; the writer is closed before the reader opens.
    for (int i = 0; i < 1000; ++i) writer.WriteToSavedGames(SavedGame(i));
    writer.CloseDB();
    PlayerDbReader reader;
    reader.OpenDB();
    // Titles are made once up front, so that the loop times the lookups and not string building.
    std::vector<std::string> titles;
    for (int i = 0; i < 1000; ++i) titles.push_back("game " + std::to_string(i));
    for (auto _ : state) {
        for (const std::string& title : titles) {
            benchmark::DoNotOptimize(reader.ReadSavedGame(1, title));
        }
    }
    reader.CloseDB();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Read1000SavedGames)->Unit(benchmark::kMillisecond);

// The archive list: every finished game of a player with 1,000 of them. Goal: under 20 ms.
void BM_ReadListOf1000ArchivedGames(benchmark::State& state) {
    Folder folder;
    PlayerDbWriter writer;
    writer.OpenDB();
    {
        // One transaction around all inserts keeps the preparation short, as a commit for each row
        // would dominate it. The inner block ends the transaction object's life before the writer
        // closes the database.
        SqlConnection::Transaction transaction(SqlHelper::Instance().Manager());
        for (int i = 0; i < 1000; ++i) writer.WriteToGamesRecords(Archived(i));
        transaction.Commit();
    }
    writer.CloseDB();
    PlayerDbReader reader;
    reader.OpenDB();
    for (auto _ : state) {
        // The list is a local of the loop body, so the time covers freeing the records as well as
        // reading them.
        const auto games = reader.ReadGameRecords(1);
        // A wrong row count is reported as an error, so a fast time for an incomplete list cannot
        // pass as a result.
        if (games.size() != 1000) state.SkipWithError("wrong number of games");
        benchmark::DoNotOptimize(games.data());
    }
    reader.CloseDB();
}
BENCHMARK(BM_ReadListOf1000ArchivedGames)->Unit(benchmark::kMillisecond);

// One settings write (committed at once) and one read.
void BM_SettingsWriteAndRead(benchmark::State& state) {
    Folder folder;
    // Fetched after Folder is set up, because its constructor closes the settings store; a
    // reference taken earlier could refer to the closed one.
    SettingsStore& store = GetSettingsStore();
    std::int64_t i = 0;
    for (auto _ : state) {
        // The value grows with each pass (1, 2, 3, ...), so every write really changes what is
        // stored.
        store.SetInt("_GEMS", ++i);
        benchmark::DoNotOptimize(store.GetInt("_GEMS"));
    }
}
BENCHMARK(BM_SettingsWriteAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chess

BENCHMARK_MAIN();
