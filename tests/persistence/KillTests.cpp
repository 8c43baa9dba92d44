#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "PersistenceTestSupport.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"

namespace chess {
namespace {

using testing::PersistenceTest;

// The text of save number i: long enough that a torn write could not pass for a whole one.
std::string Payload(int round, int i) {
    // The start names the save and the filler depends on both numbers, so text mixed from two
    // saves would not match either.
    std::string text = "round " + std::to_string(round) + " save " + std::to_string(i) + " ";
    while (text.size() < 3000) text += std::to_string(i * 7919 + round) + ":";
    return text;
}

PlayerDb::SavedGameRecord Row(int round, int i, const std::string& title) {
    // Each round has its own player number, so its rows can be counted apart from those of other
    // rounds. The save number is repeated in several columns, so a row can be checked against
    // itself.
    return PlayerDb::SavedGameRecord{.playerID = 100 + round,
                                     .moves = Payload(round, i),
                                     .timeUsage = std::to_string(i),
                                     .AIStrength = std::string("2"),
                                     .isHumanWhite = std::string("True"),
                                     .startDate = std::string("2026-12-23 10:00:00"),
                                     .gameTitle = title,
                                     .unmakesLimit = i,
                                     .unmakesMade = i,
                                     .timeControll = std::string("300+0"),
                                     .isHumanVsHuman = std::string("False")};
}

std::string Key(int round, int i) {
    std::string key = "burst_";
    key += std::to_string(round);
    key += '_';
    key += std::to_string(i);
    return key;
}

// The child: saves in a burst until it is killed, reporting each save once it has returned.
[[noreturn]] void SaveUntilKilled(int round, int reportFd) {
    try {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToSavedGames(Row(round, 0, "slot"));
        for (int i = 0;; ++i) {
            writer.WriteToSavedGames(Row(round, i, "save " + std::to_string(i)));
            writer.UpdateSavedGames(Row(round, i, "slot"), "slot", 100 + round);
            GetSettingsStore().SetInt(Key(round, i), i);
            // A pair written together: a kill keeps both or neither.
            const SettingsStore::Change pair[] = {{Key(round, i) + "_a", std::int64_t{i}},
                                                  {Key(round, i) + "_text", Payload(round, i)}};
            if (!GetSettingsStore().Write(pair)) _exit(4);
            if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
        }
    } catch (...) {
        // _exit ends the child at once, without the exit handlers and test state it inherited from
        // the parent. Codes 2 and 3 tell a failed report from an exception.
        _exit(3);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before sqlite3_finalize frees it. A
        // sound database gives the single row "ok".
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Every save the child reported is there and whole; at most the one in flight goes beyond it.
void CheckRound(int round, int lastReported) {
    PlayerDbReader reader;
    reader.OpenDB();
    int found = 0;
    for (const PlayerDb::SavedGameRecord& row : reader.ReadSavedGames(100 + round)) {
        if (row.gameTitle == "slot") continue;
        const int i = row.unmakesMade;
        EXPECT_EQ(row.gameTitle, "save " + std::to_string(i));
        EXPECT_EQ(row.moves, Payload(round, i));
        EXPECT_EQ(row.timeUsage, std::to_string(i));
        ++found;
    }
    EXPECT_GE(found, lastReported + 1);
    EXPECT_LE(found, lastReported + 2);
    const PlayerDb::SavedGameRecord slot = reader.ReadSavedGame(100 + round, "slot");
    ASSERT_TRUE(slot.isValid);
    EXPECT_GE(slot.unmakesMade, lastReported);
    EXPECT_EQ(slot.moves, Payload(round, slot.unmakesMade));
    reader.CloseDB();

    SettingsStore& settings = GetSettingsStore();
    for (int i = 0; i <= lastReported; ++i) {
        ASSERT_EQ(settings.GetInt(Key(round, i), -1), i);
        ASSERT_EQ(settings.GetString(Key(round, i) + "_text"), Payload(round, i));
    }
    for (int i = 0; i <= lastReported; ++i) ASSERT_EQ(settings.GetInt(Key(round, i) + "_a", -1), i);
    const std::string next = Key(round, lastReported + 1);
    EXPECT_EQ(settings.HasKey(next + "_a"), settings.HasKey(next + "_text"));
    if (settings.HasKey(next + "_text")) {
        EXPECT_EQ(settings.GetString(next + "_text"), Payload(round, lastReported + 1));
    }
}

TEST_F(PersistenceTest, KilledInTheMiddleOfABurstOfSavesLosesNothingThatWasCommitted) {
    // Each round kills the child after a different number of saves and at a different moment
    // inside one; later rounds reopen files left by a killed process.
    const int killAfter[] = {5, 23, 41};
    const int extraMicroseconds[] = {0, 700, 1900};
    int reported[3] = {};  // the last save each child reported, which may go beyond killAfter
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child must not share a connection with us.
        SqlHelper::Close();
        CloseSettingsStore();
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveUntilKilled(round, report[1]);
        }
        // While the parent kept its own copy of the write end open, the reads below would not see
        // the end of the pipe and would block after the child's death.
        close(report[1]);
        int lastReported = -1;
        int value = 0;
        // The loop also ends when the child dies early and the pipe closes; the checks further
        // down then fail.
        while (lastReported < killAfter[round] &&
               read(report[0], &value, sizeof value) == sizeof value) {
            lastReported = value;
        }
        // The child keeps saving during this pause, which moves the kill to another point within a
        // save.
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds[round]));
        kill(child, SIGKILL);
        // Saves reported while we slept count too.
        while (read(report[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(report[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit by itself means that the child hit an error, and the round would have tested no
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with status " << status;
        ASSERT_GE(lastReported, killAfter[round]);
        reported[round] = lastReported;

        // Earlier rounds are checked again, since reopening and writing after a kill must not
        // damage what was already stored.
        for (int earlier = 0; earlier <= round; ++earlier) {
            SCOPED_TRACE("checking round " + std::to_string(earlier));
            CheckRound(earlier, reported[earlier]);
        }
    }
    // The parent's connections are closed first, so the integrity check opens the files afresh.
    SqlHelper::Close();
    CloseSettingsStore();
    EXPECT_EQ(IntegrityCheck(Folder() / "players.db"), "ok");
    EXPECT_EQ(IntegrityCheck(Folder() / "settings.db"), "ok");
}

}  // namespace
}  // namespace chess
