/*
 * Exercises the player database through its reader and writer, on a file in a fresh folder for
 * each test. It covers which calls are refused before opening, what empty tables return, how rows
 * and ids behave, and how an unusable file is replaced. Reader and writer have an open flag each,
 * beside one global flag that all instances share. Tests of ordinary reads and writes use a
 * fixture that opens both, while those about opening or bad files open them themselves, after
 * preparing the file where one is needed. Ids start at 1 in a new file, so rows are often
 * addressed by literal id.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <set>

#include "PersistenceTestSupport.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlError.h"
#include "persistence/SqlHelper.h"

namespace chess {
namespace {

using testing::LogCapture;
using testing::PersistenceTest;
using SavedGameRecord = PlayerDb::SavedGameRecord;
using GameRecord = PlayerDb::GameRecord;
using PlayerRecord = PlayerDb::PlayerRecord;

// Gives every stored column a value, so that a column lost on the way through the database shows
// up in a comparison. gameID and isValid keep their defaults, because the database side fills
// them.
SavedGameRecord SavedGame(std::int32_t playerID, std::string title,
                          std::string moves = "796:3348") {
    SavedGameRecord record;
    record.playerID = playerID;
    record.moves = std::move(moves);
    record.timeUsage = "1200:3400";
    record.AIStrength = "2";
    record.isHumanWhite = "True";
    record.startDate = "2026-12-23 10:15:00";
    record.gameTitle = std::move(title);
    record.unmakesLimit = 1000;
    record.unmakesMade = 2;
    record.timeControll = "300+5";
    record.isHumanVsHuman = "False";
    return record;
}

// Apart from the start date, the fixed values differ from those of SavedGame, so a row mixed up
// between the two tables would be noticed.
GameRecord Archived(std::int32_t playerID, std::string title) {
    GameRecord record;
    record.playerID = playerID;
    record.moves = "3348:796";
    record.timeUsage = "10:20";
    record.AIStrength = "Opponent";
    record.isHumanWhite = "False";
    record.startDate = "2026-12-23 10:15:00";
    record.endDate = "2026-12-23 10:45:30";
    record.gameTitle = std::move(title);
    record.unmakesLimit = 5;
    record.unmakesMade = 1;
    record.timeControll = "600+0";
    record.gameResult = "1/2-1/2:OutOfTime";
    record.isHumanVsHuman = "True";
    return record;
}

// Every stored column, for comparing rows; gameID and isValid are the database's business.
auto Columns(const SavedGameRecord& r) {
    // Ties references, not copies, so the record must outlive the tuple. A record returned by a
    // reader may be passed directly, since it lives until the end of the comparing expression. A
    // new column has to be added here by hand, or the round-trip test will not notice when it is
    // lost.
    return std::tie(r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate,
                    r.gameTitle, r.unmakesLimit, r.unmakesMade, r.timeControll, r.isHumanVsHuman);
}
auto Columns(const GameRecord& r) {
    // Finished games have two columns more than saved ones: endDate and gameResult.
    return std::tie(r.playerID, r.moves, r.timeUsage, r.AIStrength, r.isHumanWhite, r.startDate,
                    r.endDate, r.gameTitle, r.unmakesLimit, r.unmakesMade, r.timeControll,
                    r.gameResult, r.isHumanVsHuman);
}

// Keeps a reader and a writer open together for the whole test, so a row can be written and read
// back without reopening anything.
class PlayerDbTest : public PersistenceTest {
protected:
    void SetUp() override {
        // The base class has to come first: it provides the fresh folder in which the database is
        // opened.
        PersistenceTest::SetUp();
        reader.OpenDB();
        writer.OpenDB();
    }
    void TearDown() override {
        // Both are closed while the folder still exists; the base class lets go of it afterwards.
        reader.CloseDB();
        writer.CloseDB();
        PersistenceTest::TearDown();
    }
    PlayerDbReader reader;
    PlayerDbWriter writer;
};

TEST_F(PersistenceTest, OperationsOnAClosedObjectAreRefusedWithTheGuardMessage) {
    PlayerDbReader reader;
    PlayerDbWriter writer;
    const std::string expected =
        "The players data base has to be opened before you can perform a read operation!\n"
        "You can open and close connection to the data base by calling OpenDB and CloseDb "
        "respectively.";
    // A try block instead of EXPECT_THROW, because the message has to be compared as well as the
    // type.
    try {
        reader.ReadAllPlayers();
        FAIL() << "read on a closed reader";
    } catch (const PlayerDbError& error) {
        EXPECT_EQ(error.what(), expected);
    }
    // The table name is wrong too, yet the error is PlayerDbError and not invalid_argument: the
    // check for an open database comes before the check of the name.
    EXPECT_THROW(reader.IsGameNameTaken("x", 1, "NotATable"), PlayerDbError);
    EXPECT_THROW(writer.WriteToPlayers(PlayerRecord(0, "Anna", "0", false)), PlayerDbError);
    // Nothing was written by the refused call.
    writer.OpenDB();
    reader.OpenDB();
    EXPECT_TRUE(reader.ReadAllPlayers().empty());
    // Open and close again: refused again.
    writer.CloseDB();
    EXPECT_THROW(writer.DeleteFromSavedGames(1), PlayerDbError);
    reader.CloseDB();
}

TEST_F(PersistenceTest, CloseFlagsFollowTheLastOpenOrCloseOfAnyInstance) {
    PlayerDbReader first;
    PlayerDbWriter second;
    first.OpenDB();
    first.OpenDB();  // already open: nothing happens
    EXPECT_TRUE(first.isOpen);
    EXPECT_TRUE(PlayerDb::IsOpenGlobal());
    // Closing an instance that is not open is an error while another one is open, and it leaves
    // the other's flag and the global flag alone.
    EXPECT_THROW(second.CloseDB(), PlayerDbError);  // not open while another one is
    EXPECT_TRUE(first.isOpen);
    EXPECT_TRUE(PlayerDb::IsOpenGlobal());
    first.CloseDB();
    EXPECT_FALSE(first.isOpen);
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
    EXPECT_NO_THROW(second.CloseDB());  // both false: nothing
    // A writer may be closed and opened again for a second step.
    second.OpenDB();
    second.WriteToPlayers(PlayerRecord(0, "Anna", "0", false));
    second.CloseDB();
    second.OpenDB();
    second.DeleteFromPlayers("Anna");
    second.CloseDB();
}

TEST_F(PlayerDbTest, EmptyDatabaseGivesEmptyListsAndEmptyRecords) {
    LogCapture log;
    EXPECT_TRUE(reader.ReadAllPlayers().empty());
    // An unknown name gives 1, which is also the id of the first profile. A caller that must tell
    // the two apart needs TryGetPlayersRecord and its isValid.
    EXPECT_EQ(reader.ReadPlayerID("nobody"), 1);
    const PlayerRecord player = reader.TryGetPlayersRecord("nobody");
    EXPECT_FALSE(player.isValid);
    EXPECT_EQ(player.playerID, 0);
    EXPECT_EQ(player.userName, "");
    EXPECT_FALSE(reader.TryGetPlayersRecord(7).isValid);
    EXPECT_FALSE(reader.ReadSavedGame(3).isValid);
    EXPECT_FALSE(reader.ReadSavedGame(1, "title").isValid);
    EXPECT_FALSE(reader.ReadGameRecord(3).isValid);
    const GameRecord random = reader.ReadRandomGameRecord();
    EXPECT_FALSE(random.isValid);
    EXPECT_EQ(random.gameID, 0);
    EXPECT_EQ(random.moves, "");
    EXPECT_FALSE(reader.ReadRandomGameRecord(1).isValid);
    EXPECT_TRUE(reader.ReadSavedGames(1).empty());
    EXPECT_TRUE(reader.ReadGameRecords(1).empty());
    // The profile reads and the saved-game reads say so; the others stay quiet.
    EXPECT_EQ(log.Count("Not read db"), 5u);
}

TEST_F(PlayerDbTest, ProfilesGetIdsFromOneInCreationOrderAndKeepGamesWhenRenamed) {
    writer.WriteToPlayers(PlayerRecord(99, "Guest", "0", true));  // id and isValid ignored
    writer.WriteToPlayers(PlayerRecord(0, "Bea", "3", false));
    const auto players = reader.ReadAllPlayers();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].playerID, 1);
    EXPECT_EQ(players[0].userName, "Guest");
    EXPECT_EQ(players[0].defaultDifficulty, "0");
    EXPECT_TRUE(players[0].isValid);
    EXPECT_EQ(players[1].playerID, 2);
    EXPECT_EQ(reader.ReadPlayerID("Bea"), 2);

    writer.WriteToSavedGames(SavedGame(2, "Bea-1"));
    writer.WriteToGamesRecords(Archived(2, "Bea-1"));
    // Finds the profile by its old name and changes name and difficulty but not the id. Games are
    // tied to the id, so they stay with the renamed profile.
    writer.UpdatePlayers("Bea", "Beatrix", "4");
    const PlayerRecord renamed = reader.TryGetPlayersRecord(2);
    EXPECT_EQ(renamed.userName, "Beatrix");
    EXPECT_EQ(renamed.defaultDifficulty, "4");
    EXPECT_FALSE(reader.TryGetPlayersRecord("Bea").isValid);
    EXPECT_EQ(reader.ReadSavedGames(reader.ReadPlayerID("Beatrix")).size(), 1u);
    EXPECT_EQ(reader.ReadGameRecords(reader.ReadPlayerID("Beatrix")).size(), 1u);

    // Deleting a profile leaves its games; a new profile never takes over the deleted id.
    writer.DeleteFromPlayers("Beatrix");
    // Bea's game is still stored under id 2 although no profile has that id any more.
    EXPECT_EQ(reader.ReadSavedGames(2).size(), 1u);
    writer.WriteToPlayers(PlayerRecord(0, "Cleo", "1", false));
    EXPECT_EQ(reader.ReadPlayerID("Cleo"), 3);
    // Had id 2 been handed out again, Cleo would have found Bea's saved game here.
    EXPECT_TRUE(reader.ReadSavedGames(3).empty());
}

TEST_F(PlayerDbTest, FirstPlayerIsTheOldestProfileLeft) {
    LogCapture log;
    EXPECT_FALSE(reader.ReadFirstPlayer().isValid);
    // Finding no profile is not logged here, unlike in TryGetPlayersRecord.
    EXPECT_EQ(log.Count("Not read db"), 0u);
    writer.WriteToPlayers(PlayerRecord(0, "Guest", "2", false));
    writer.WriteToPlayers(PlayerRecord(0, "Bea", "3", false));
    const PlayerRecord first = reader.ReadFirstPlayer();
    EXPECT_TRUE(first.isValid);
    EXPECT_EQ(first.playerID, 1);
    EXPECT_EQ(first.userName, "Guest");
    EXPECT_EQ(first.defaultDifficulty, "2");
    writer.DeleteFromPlayers("Guest");
    // Bea keeps id 2 and is now the lowest id in the table.
    EXPECT_EQ(reader.ReadFirstPlayer().userName, "Bea");
}

TEST_F(PlayerDbTest, RowsRoundTripEveryColumn) {
    const SavedGameRecord saved = SavedGame(4, "Anna-1");
    writer.WriteToSavedGames(saved);
    const SavedGameRecord readSaved = reader.ReadSavedGame(4, "Anna-1");
    EXPECT_TRUE(readSaved.isValid);
    // The id comes from the database and is not written back into the record passed in, which is
    // why Columns leaves it out.
    EXPECT_EQ(readSaved.gameID, 1);
    EXPECT_EQ(Columns(readSaved), Columns(saved));
    EXPECT_EQ(Columns(reader.ReadSavedGame(1)), Columns(saved));

    const GameRecord archived = Archived(4, "Anna-1");
    writer.WriteToGamesRecords(archived);
    const GameRecord readArchived = reader.ReadGameRecord(1);
    EXPECT_TRUE(readArchived.isValid);
    EXPECT_EQ(Columns(readArchived), Columns(archived));
    // With one row in the table the random choice has a single possible outcome and can be
    // compared exactly.
    EXPECT_EQ(Columns(reader.ReadRandomGameRecord(4)), Columns(archived));
    EXPECT_EQ(Columns(reader.ReadRandomGameRecord()), Columns(archived));
}

TEST_F(PlayerDbTest, AwkwardTextsAreStoredAndFoundExactly) {
    // Each text would break a particular shortcut: quotes would end an SQL literal early, % and _
    // would act as wildcards in a LIKE comparison, multi-byte characters and 10'000 letters test
    // encoding and length, and the outer spaces would be lost by trimming.
    const std::vector<std::string> texts = {
        "O'Neil",
        "100% \"sure\" _ %",
        "x'); DROP TABLE SavedGames; --",
        "' OR '1'='1",
        "Kn\xC3\xB6ig \xF0\x9F\x98\x80\xF0\x9F\x91\x91",  // accents and emoji
        std::string(10'000, 'w') + "'end",
        " leading and trailing ",
    };
    // A bystander that must survive all the deletes below. It takes id 1, so the profiles made in
    // the loop get other ids.
    writer.WriteToPlayers(PlayerRecord(0, "plain", "0", false));
    for (const std::string& text : texts) {
        // Cut to 40 bytes so that the long text does not flood a failure message.
        SCOPED_TRACE(text.substr(0, 40));
        writer.WriteToPlayers(PlayerRecord(0, text, text, false));
        const PlayerRecord player = reader.TryGetPlayersRecord(text);
        ASSERT_TRUE(player.isValid);
        EXPECT_EQ(player.userName, text);
        EXPECT_EQ(player.defaultDifficulty, text);

        // The text serves as title and as moves, so it is tested both as a search key and as plain
        // content.
        writer.WriteToSavedGames(SavedGame(player.playerID, text, text));
        EXPECT_TRUE(reader.IsSavedGameNameTaken(text, player.playerID));
        EXPECT_TRUE(reader.IsGameNameTaken(text, player.playerID));
        // Case-sensitive equality: no pattern matching, no folding.
        EXPECT_FALSE(reader.IsGameNameTaken(text + "x", player.playerID));
        EXPECT_EQ(reader.ReadSavedGame(player.playerID, text).moves, text);
        // Each round removes what it added, so the final count can show that nothing else was
        // deleted.
        writer.DeleteFromSavedGames(text, player.playerID);
        EXPECT_FALSE(reader.IsSavedGameNameTaken(text, player.playerID));
        writer.DeleteFromPlayers(text);
        EXPECT_FALSE(reader.TryGetPlayersRecord(text).isValid);
    }
    // Nothing else was touched: the plain profile and the tables are all still there.
    ASSERT_EQ(reader.ReadAllPlayers().size(), 1u);
    EXPECT_EQ(reader.ReadAllPlayers()[0].userName, "plain");
    EXPECT_FALSE(reader.IsGameNameTaken("Plain", 1));
}

TEST_F(PlayerDbTest, TitleChecksUpdatesAndDeletesActOnlyOnTheGivenPlayer) {
    writer.WriteToSavedGames(SavedGame(1, "Same"));
    writer.WriteToSavedGames(SavedGame(2, "Same"));
    EXPECT_TRUE(reader.IsSavedGameNameTaken("Same", 1));
    EXPECT_FALSE(reader.IsSavedGameNameTaken("Same", 3));

    SavedGameRecord update = SavedGame(1, "Same", "12:34:56");
    update.unmakesMade = 9;
    // The title and the player select the row together; player 2 has a game with the same title
    // that must keep its old moves.
    writer.UpdateSavedGames(update, "Same", 1);
    EXPECT_EQ(reader.ReadSavedGame(1, "Same").moves, "12:34:56");
    EXPECT_EQ(reader.ReadSavedGame(1, "Same").unmakesMade, 9);
    EXPECT_EQ(reader.ReadSavedGame(2, "Same").moves, "796:3348");

    // A title that does not exist: nothing changes and nothing is created.
    writer.UpdateSavedGames(SavedGame(1, "Other", "1"), "Missing", 1);
    EXPECT_EQ(reader.ReadSavedGames(1).size(), 1u);
    EXPECT_FALSE(reader.IsSavedGameNameTaken("Other", 1));

    writer.DeleteFromSavedGames("Same", 2);
    EXPECT_TRUE(reader.IsSavedGameNameTaken("Same", 1));
    EXPECT_FALSE(reader.IsSavedGameNameTaken("Same", 2));

    // Renaming by id, in both tables.
    const std::int32_t gameID = reader.ReadSavedGame(1, "Same").gameID;
    // This overload finds the row by id and sets the title, where the one above replaces the row's
    // contents.
    writer.UpdateSavedGames(gameID, "Renamed");
    EXPECT_EQ(reader.ReadSavedGame(gameID).gameTitle, "Renamed");
    writer.WriteToGamesRecords(Archived(1, "Old"));
    // Id 1 is the first row of GameRecords, which counts its ids separately from SavedGames.
    writer.UpdateGameRecord(1, "New");
    EXPECT_EQ(reader.ReadGameRecord(1).gameTitle, "New");
}

TEST_F(PlayerDbTest, TitleTakenAmongFinishedGamesOnly) {
    writer.WriteToGamesRecords(Archived(5, "Finished"));
    EXPECT_FALSE(reader.IsSavedGameNameTaken("Finished", 5));
    EXPECT_TRUE(reader.IsGameRecordNameTaken("Finished", 5));
    // Without a table name the check covers saved and finished games together, so a title found in
    // either of them counts as taken.
    EXPECT_TRUE(reader.IsGameNameTaken("Finished", 5));
    EXPECT_TRUE(reader.IsGameNameTaken("Finished", 5, "GameRecords"));
    EXPECT_FALSE(reader.IsGameNameTaken("Finished", 6));
    // SQL cannot bind a table name as a parameter, so the name is checked before use. Players is a
    // real table but holds no games, and it is refused like the nonsense name below.
    EXPECT_THROW(reader.IsGameNameTaken("Finished", 5, "Players"), std::invalid_argument);
    EXPECT_THROW(reader.IsGameNameTaken("x", 5, "GameRecords; DROP TABLE Players"),
                 std::invalid_argument);

    GameRecord changed = Archived(5, "Finished");
    changed.gameResult = "1-0:Checkmate";
    // The title and the player pick the row, and the record supplies the new contents.
    writer.UpdateGameRecord(changed, "Finished", 5);
    EXPECT_EQ(reader.ReadGameRecord(1).gameResult, "1-0:Checkmate");
    writer.DeleteFromGameRecord(1);
    EXPECT_FALSE(reader.IsGameNameTaken("Finished", 5));
}

// SQLite remembers the highest id handed out for an AUTOINCREMENT table, and without that memory
// it takes the highest id present plus one. Deleting by title clears the memory and deleting by id
// leaves it alone. A game id kept elsewhere may therefore come to name a different game after a
// delete by title.
TEST_F(PlayerDbTest, DeletingByTitleHandsTheHighestIdOutAgainDeletingByIdDoesNot) {
    writer.WriteToSavedGames(SavedGame(1, "a"));
    writer.WriteToSavedGames(SavedGame(1, "b"));
    writer.WriteToSavedGames(SavedGame(1, "c"));
    EXPECT_EQ(reader.ReadSavedGame(1, "c").gameID, 3);

    // Leaves ids 1 and 2 and no memory of 3, so "d" gets 2 + 1 = 3.
    writer.DeleteFromSavedGames("c", 1);
    writer.WriteToSavedGames(SavedGame(1, "d"));
    EXPECT_EQ(reader.ReadSavedGame(1, "d").gameID, 3);  // reused

    // Ids 1 and 2 are left again, but this time 3 is remembered, so "e" gets 4.
    writer.DeleteFromSavedGames(3);
    writer.WriteToSavedGames(SavedGame(1, "e"));
    EXPECT_EQ(reader.ReadSavedGame(1, "e").gameID, 4);  // new and higher

    // The counter is cleared even when no row matched the title.
    writer.DeleteFromSavedGames(4);
    writer.DeleteFromSavedGames("no such title", 1);
    writer.WriteToSavedGames(SavedGame(1, "f"));
    // Ids 1 and 2 are left and the counter is gone, so the id is 2 + 1 = 3, although 4 had already
    // been used.
    EXPECT_EQ(reader.ReadSavedGame(1, "f").gameID, 3);
}

TEST_F(PlayerDbTest, SqliteErrorsReachTheCallerWithSqlitesMessage) {
    // Removes the table after the fixture has opened the database, so the next read fails inside
    // SQLite and not at the check for an open database.
    SqlHelper::Instance().Manager().Execute("DROP TABLE GameRecords;");
    try {
        reader.ReadGameRecords(1);
        FAIL() << "no error for a missing table";
    } catch (const SqlError& error) {
        EXPECT_NE(std::string(error.what()).find("no such table: GameRecords"), std::string::npos);
        // The numeric SQLite code is kept beside the message, so a caller can branch on it without
        // searching the text.
        EXPECT_EQ(error.Code(), SQLITE_ERROR);
    }
    // The connection is still usable afterwards.
    writer.WriteToPlayers(PlayerRecord(0, "Anna", "0", false));
    // The failed read must not leave the connection in a state that blocks later work.
    EXPECT_EQ(reader.ReadPlayerID("Anna"), 1);
}

// Lists the damaged copies in a folder by name. SQLite's companion files ending in -wal and -shm
// are left out, since they would make one copy count as several. The order is unspecified, so
// callers should rely on the number of names and not on their order.
std::vector<std::string> DamagedCopies(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("players.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            names.push_back(name);
        }
    }
    return names;
}

// Every kind of unusable players file: set aside once, logged, an empty database in its place,
// and the player told once.
struct UnusableFile {
    // Used as the last part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    // Creates the unusable file at the given path; it runs before the database is first opened.
    std::function<void(const std::filesystem::path&)> make;
};

// Adds a parameter to the fresh folder but opens nothing, because the bad file must be in place
// first.
class UnusablePlayersFile : public PersistenceTest,
                            public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusablePlayersFile, IsMovedAsideAndAnEmptyOneStarts) {
    // The folder is new and nothing has opened a database in it yet, so the bad file is what the
    // first open finds.
    GetParam().make(Folder() / "players.db");
    LogCapture log;
    PlayerDbReader reader;
    PlayerDbWriter writer;
    reader.OpenDB();
    // The second open must use the new database and not set anything aside again; the count of one
    // copy below depends on it.
    writer.OpenDB();
    EXPECT_TRUE(reader.ReadAllPlayers().empty());
    writer.WriteToPlayers(PlayerRecord(0, "Anna", "0", false));
    EXPECT_EQ(reader.ReadPlayerID("Anna"), 1);
    writer.WriteToSavedGames(SavedGame(1, "first"));
    EXPECT_EQ(reader.ReadSavedGame(1, "first").gameTitle, "first");
    reader.CloseDB();
    writer.CloseDB();
    EXPECT_TRUE(log.Contains("players.db was damaged"));
    EXPECT_EQ(DamagedCopies(Folder()).size(), 1u);
    // Taking the notice also clears it, so the second call returns false and the player is told
    // once.
    EXPECT_TRUE(SqlHelper::Instance().TakeDamagedNotice());
    EXPECT_FALSE(SqlHelper::Instance().TakeDamagedNotice());
    // The next start finds a good file: nothing moved, nothing to tell.
    SqlHelper::Close();
    reader.OpenDB();
    // Anna's profile is still there, so the replacement file was accepted as good and kept.
    EXPECT_EQ(reader.ReadPlayerID("Anna"), 1);
    reader.CloseDB();
    EXPECT_FALSE(SqlHelper::Instance().TakeDamagedNotice());
    EXPECT_EQ(DamagedCopies(Folder()).size(), 1u);
}

// Builds a players file with plain SQLite calls, so that its tables are exactly those given and no
// code under test has touched it. It closes its connection before the reader or writer opens the
// file.
void MakeTables(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Five kinds of bad file run through the same test. Two are no database at all; the other three
// are valid SQLite files whose tables do not fit. The function at the end names each run after its
// kind, so a failure shows the kind instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusablePlayersFile,
    ::testing::Values(UnusableFile{"Garbage",
                                   [](const std::filesystem::path& file) {
                                       std::ofstream garbage(file, std::ios::binary);
                                       // Begins like a real SQLite file, but the 16th byte of the
                                       // header must be zero and is 0x7f here. A check of the
                                       // readable part alone would accept it.
                                       garbage << "SQLite format 3" << std::string(5000, '\x7f');
                                   }},
                      UnusableFile{"Folder",
                                   [](const std::filesystem::path& file) {
                                       // Makes players.db itself a folder with something in it, so
                                       // it cannot be opened as a file and a plain remove would
                                       // fail on it.
                                       std::filesystem::create_directories(file / "inside");
                                   }},
                      UnusableFile{"TablesWithOtherColumns",
                                   [](const std::filesystem::path& file) {
                                       // The three table names are right and the columns are
                                       // wrong, so looking for the names alone would not find the
                                       // damage.
                                       MakeTables(file,
                                                  "CREATE TABLE Players (id INTEGER, name TEXT);"
                                                  "INSERT INTO Players VALUES (7, 'old');"
                                                  "CREATE TABLE SavedGames (x TEXT);"
                                                  "CREATE TABLE GameRecords (y TEXT);");
                                   }},
                      UnusableFile{"OneTableLacksAColumn",
                                   [](const std::filesystem::path& file) {
                                       // Players is complete, and a missing GameRecords is no
                                       // damage by itself, so the short SavedGames table must be
                                       // what gives the file away.
                                       MakeTables(
                                           file,
                                           "CREATE TABLE Players (playerID INTEGER PRIMARY KEY "
                                           "AUTOINCREMENT, userName TEXT, defaultDifficulty TEXT);"
                                           "CREATE TABLE SavedGames (gameID INTEGER PRIMARY KEY, "
                                           "playerID INTEGER, moves TEXT);");
                                   }},
                      UnusableFile{"PlayersIsAView",
                                   [](const std::filesystem::path& file) {
                                       // The view offers all three columns that Players needs, so
                                       // a check of columns alone would pass. SQLite does not
                                       // insert into a plain view, so new profiles could not be
                                       // stored.
                                       MakeTables(file,
                                                  "CREATE TABLE p (playerID INTEGER, userName "
                                                  "TEXT, defaultDifficulty TEXT);"
                                                  "CREATE VIEW Players AS SELECT * FROM p;");
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistenceTest, ExtraColumnsAndMissingTablesAreNoDamage) {
    // The counterpart of the kinds above: one column too many, and neither SavedGames nor
    // GameRecords. Such a file must be used as it is, with its profile kept.
    MakeTables(Folder() / "players.db",
               "CREATE TABLE Players (playerID INTEGER PRIMARY KEY AUTOINCREMENT, userName TEXT, "
               "defaultDifficulty TEXT, note TEXT);"
               "INSERT INTO Players (userName, defaultDifficulty, note) VALUES ('Bea', '1', 'x');");
    LogCapture log;
    PlayerDbReader reader;
    reader.OpenDB();
    EXPECT_EQ(reader.ReadPlayerID("Bea"), 1);
    // An empty list and no SqlError means that the missing table was added; reading an absent
    // table raises "no such table".
    EXPECT_TRUE(reader.ReadGameRecords(1).empty());
    reader.CloseDB();
    EXPECT_TRUE(DamagedCopies(Folder()).empty());
    EXPECT_FALSE(SqlHelper::Instance().TakeDamagedNotice());
}

TEST_F(PersistenceTest, UnreachableDatabaseFileRaisesSqlErrorOnUseNotOnOpen) {
    // A link to itself can be neither opened nor set aside as damaged.
    std::filesystem::create_symlink("players.db", Folder() / "players.db");
    LogCapture log;
    PlayerDbReader reader;
    // Opening does not report the failure to the caller, so the first read or write has to be
    // ready for an SqlError.
    EXPECT_NO_THROW(reader.OpenDB());
    EXPECT_THROW(reader.ReadAllPlayers(), SqlError);
    // Closing must still work after the failed read, without an error of its own.
    reader.CloseDB();
    EXPECT_TRUE(log.Contains("players database not available"));
}

}  // namespace
}  // namespace chess
