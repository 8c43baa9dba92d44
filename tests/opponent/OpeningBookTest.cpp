/*
 * These tests follow the opening book from its file to the chosen move. Most write a small book or
 * games file into a temporary data folder, load or convert it, and compare the entries. The move
 * tests pass in their own draw function, so each outcome of the weighted choice can be tried in
 * turn. The fixture also captures the development log, which shows why a load failed or which
 * games line was bad. After an asynchronous load a test calls WaitForLoad before it reads the
 * book, since a worker thread fills it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolders.h"
#include "opponent/OpeningBook.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "rules/Position.h"

namespace chess {
namespace {

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// loader can read it at once.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class OpeningBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before log is
        // destroyed. The list has no lock; tests read it only after a worker has ended.
        SetDevLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { SetDevLogSink({}); }
    void WriteBook(const std::string& text) {
        WriteFile(folders.readOnly / "Opening" / "OpeningBook.csv", text);
    }
    // Compares only the start of each line, because some messages go on with details such as the
    // reason for a failure.
    bool Logged(const std::string& start) const {
        for (const std::string& line : log) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    TempFolders folders{"opening-book"};
    std::vector<std::string> log;
    // Declared last and so destroyed first: a worker that is still loading ends before the folders
    // it reads from go.
    OpeningBook openingBook;
};

TEST_F(OpeningBookTest, LoadsRecordsInFileOrderAndIgnoresTheHeader) {
    // The header line holds a record: it must not be read.
    WriteBook("5|1|1\r\n10|796 4892|3 1\n\n18446744073709551615|4892|65535\n");
    // true loads on the calling thread, so the result can be checked without waiting; false starts
    // a worker.
    openingBook.LoadBookFromCSV(true);
    ASSERT_TRUE(openingBook.hasLoaded);
    EXPECT_FALSE(openingBook.loadFailed);
    // Entries are counted per record, not per move: the file holds three moves but two records,
    // and the header and the blank line add none.
    EXPECT_EQ(openingBook.readEntries, 2);
    EXPECT_EQ(openingBook.totalEntries, 2);
    EXPECT_EQ(openingBook.book.count(5), 0u);
    const auto& list = openingBook.book.at(10);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, 10u);
    EXPECT_EQ(list[0].move, 796);
    EXPECT_EQ(list[0].count, 3);
    EXPECT_EQ(list[1].move, 4892);
    EXPECT_EQ(list[1].count, 1);
    // The largest 64-bit key and the largest 16-bit count must come through the parser unchanged.
    EXPECT_EQ(openingBook.book.at(18446744073709551615ull)[0].count, 65535);
    EXPECT_TRUE(Logged("The opening book has loaded"));
}

TEST_F(OpeningBookTest, AsynchronousLoadPublishesWhenDone) {
    std::string text = "Key|Moves|Counts\n";
    for (int key = 1; key <= 5000; ++key) text += std::to_string(key) + "|796 4892|2 1\n";
    WriteBook(text);
    openingBook.LoadBookFromCSV(false);
    openingBook.WaitForLoad();
    ASSERT_TRUE(openingBook.hasLoaded.load(std::memory_order_acquire));
    EXPECT_EQ(openingBook.readEntries, 5000);
    EXPECT_EQ(openingBook.book.size(), 5000u);
}

TEST_F(OpeningBookTest, ABookThatGoesWhileLoadingEndsItsWorkerFirst) {
    std::string text = "Key|Moves|Counts\n";
    for (int key = 1; key <= 50000; ++key) text += std::to_string(key) + "|796|1\n";
    WriteBook(text);
    {
        OpeningBook going;
        // The scope closes without WaitForLoad, so the destructor may meet a running worker. How
        // far that worker got depends on timing, which is why either message is accepted below.
        going.LoadBookFromCSV(false);
    }
    // The worker has finished (stopped or done) before the book went.
    EXPECT_TRUE(Logged("The opening book has loaded") ||
                Logged("The opening book could not be loaded: the load was stopped"));
}

TEST_F(OpeningBookTest, ASecondLoadIsSkipped) {
    WriteBook("Key|Moves|Counts\n10|796|1\n");
    openingBook.LoadBookFromCSV(true);
    // The file now differs in both its keys and its move, so a second read would show up as two
    // keys or as move 4892 under key 10.
    WriteBook("Key|Moves|Counts\n10|4892|1\n11|796|1\n");
    openingBook.LoadBookFromCSV(true);
    openingBook.LoadBookFromCSV(false);
    openingBook.WaitForLoad();
    EXPECT_EQ(openingBook.book.size(), 1u);
    EXPECT_EQ(openingBook.book.at(10).size(), 1u);
    EXPECT_EQ(openingBook.book.at(10)[0].move, 796);
}

TEST_F(OpeningBookTest, BadBookFilesFailTheLoadVisibly) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"fewer counts than moves", "Key|Moves|Counts\n10|796 4892|3\n"},
        {"key not a number", "Key|Moves|Counts\nabc|796|3\n"},
        {"move not a number", "Key|Moves|Counts\n10|79x|3\n"},
        {"move above 16 bits", "Key|Moves|Counts\n10|70000|3\n"},
        {"no separators", "Key|Moves|Counts\n10 796 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new book for each case, so that flags and entries left by one failure cannot pass for
        // the result of the next.
        OpeningBook fresh;
        log.clear();
        // Removes the file of the previous case, so a case without text really has none wherever
        // it stands in the list. Removing a file that is not there is no error.
        std::filesystem::remove(folders.readOnly / "Opening" / "OpeningBook.csv");
        if (c.text != nullptr) WriteBook(c.text);
        fresh.LoadBookFromCSV(false);
        fresh.WaitForLoad();
        EXPECT_FALSE(fresh.hasLoaded);
        EXPECT_TRUE(fresh.loadFailed);
        EXPECT_TRUE(fresh.book.empty());
        EXPECT_TRUE(Logged("The opening book could not be loaded: "));
    }
}

TEST_F(OpeningBookTest, BookToCsvWritesAscendingKeysThatLoadBack) {
    // Key 20 is inserted before key 3, so the ascending order in the file is the writer's doing.
    // The first entry of key 3 is given no count and is written as 1.
    openingBook.book[20] = {OpeningBook::Entry(20, 4892, 7)};
    openingBook.book[3] = {OpeningBook::Entry(3, 796), OpeningBook::Entry(3, 4892, 2)};
    openingBook.BookToCSV();
    EXPECT_EQ(ReadFile(folders.readOnly / "Opening" / "OpeningBook.csv"),
              "Key|Moves|Counts\n3|796 4892|1 2\n20|4892|7\n");
    EXPECT_TRUE(Logged("The opening book has been saved to csv file"));
    // Emptied so that the entries checked below can only come from the file.
    openingBook.book.clear();
    openingBook.LoadBookFromCSV(true);
    ASSERT_TRUE(openingBook.hasLoaded);
    EXPECT_EQ(openingBook.book.at(3)[1].count, 2);
    EXPECT_EQ(openingBook.book.at(20)[0].count, 7);
}

TEST_F(OpeningBookTest, FormatKeepsLongGamesWithoutTagsAndMoveNumbers) {
    // A long game wrapped over lines (one line ends in castling, which never ends a game),
    // then a short game that is dropped, then a long game ending in a draw.
    std::string longMoves;
    std::string expected;
    // 61 numbered pairs make 122 half-moves, enough for the game to be kept, while the game of two
    // half-moves is dropped. The expected text is built alongside without the numbers.
    for (int i = 1; i <= 61; ++i) {
        longMoves += std::to_string(i) + ". Nf3 Nf6 ";
        expected += "Nf3 Nf6 ";
    }
    std::string collection = "[Event \"a\"]\n[Result \"1-0\"]\n\n" + longMoves + "O-O\n" +
                             "Qxf7# 1-0\n\n[Event \"b\"]\n\n1. e4 e5 0-1\n\n" + longMoves +
                             "1/2-1/2\n";
    WriteFile(folders.readOnly / "Opening" / "LichessElite" / "games.pgn", collection);
    openingBook.FormatLiChessEliteGames("games.pgn", "OpeningGames.csv");
    // Lines of one game are joined by a space, and each kept game becomes a single line that still
    // ends in its result.
    EXPECT_EQ(ReadFile(folders.readOnly / "Opening" / "OpeningGames.csv"),
              expected + "O-O Qxf7# 1-0\n" + expected + "1/2-1/2\n");
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

class OpeningBookMovesTest : public OpeningBookTest {
protected:
    // These literals also appear as text in the book records. The first draw test compares both
    // with GenMove, so a change of the move encoding fails there and not as a puzzling count.
    static constexpr std::uint16_t kE2E4 = 4892;  // e2-e4 double push
    static constexpr std::uint16_t kD2D4 = 4827;  // d2-d4 double push

    void LoadBook(const std::string& records) {
        WriteBook("Key|Moves|Counts\n" + records);
        openingBook.LoadBookFromCSV(true);
        ASSERT_TRUE(openingBook.hasLoaded);
    }
    // How often each result comes out when every draw 0..total-1 is tried once.
    std::map<std::uint16_t, int> AllDraws(Position& position, std::int32_t* totalSeen) {
        std::map<std::uint16_t, int> results;
        std::int32_t total = 0;
        // This first call only learns the total that GetMove hands to its draw function, and its
        // move is thrown away. If GetMove does not ask for a draw, the total stays 0 and the map
        // stays empty.
        openingBook.GetMove(position, [&](std::int32_t t) {
            total = t;
            return 0;
        });
        for (std::int32_t r = 0; r < total; ++r) {
            // Each draw value is used exactly once, so the tallies are exact shares and not random
            // samples.
            ++results[openingBook.GetMove(position, [r](std::int32_t) { return r; })];
        }
        *totalSeen = total;
        return results;
    }

    Position start;
};

TEST_F(OpeningBookMovesTest, NoBookNoKeyNoMove) {
    EXPECT_EQ(openingBook.GetMove(start), 0);  // not loaded
    LoadBook("1|4892|10\n");
    EXPECT_EQ(openingBook.GetMove(start), 0);  // key not in the book
}

TEST_F(OpeningBookMovesTest, MovesAreDrawnByCountWithFiveExtraForNoMove) {
    ASSERT_EQ(Move::GenMove(Squares::e2, Squares::e4, Move::doublePawnPush), kE2E4);
    ASSERT_EQ(Move::GenMove(Squares::d2, Squares::d4, Move::doublePawnPush), kD2D4);
    // The key is taken from the position itself, so the record matches whatever the hashing
    // yields.
    const std::string key = std::to_string(start.zobristKey);
    LoadBook(key + "|4892 4827|3 2\n");
    std::int32_t total = 0;
    std::map<std::uint16_t, int> results = AllDraws(start, &total);
    // Counts 3 and 2 plus the fixed 5 for no move give 10 draws: three play e4, two play d4 and
    // five return 0.
    EXPECT_EQ(total, 10);
    EXPECT_EQ(results[kE2E4], 3);
    EXPECT_EQ(results[kD2D4], 2);
    EXPECT_EQ(results[0], 5);
}

TEST_F(OpeningBookMovesTest, ASingleMoveOfCountOneComesOneTimeInSix) {
    LoadBook(std::to_string(start.zobristKey) + "|4892|1\n");
    std::int32_t total = 0;
    std::map<std::uint16_t, int> results = AllDraws(start, &total);
    // The extra share does not scale with the counts, so a rare move is mostly passed over: 1 + 5
    // = 6.
    EXPECT_EQ(total, 6);
    EXPECT_EQ(results[kE2E4], 1);
    EXPECT_EQ(results[0], 5);
    // The real random source stays in range.
    for (int i = 0; i < 200; ++i) {
        // Without a draw function GetMove uses its own random source, so only the set of possible
        // results can be checked, not their shares.
        std::uint16_t move = openingBook.GetMove(start);
        EXPECT_TRUE(move == 0 || move == kE2E4);
    }
}

TEST_F(OpeningBookMovesTest, AnIllegalBookMoveIsNeverPlayed) {
    // What a key collision looks like: a move of the other side under this position's key.
    LoadBook(std::to_string(start.zobristKey) + "|13100|50\n");
    // The 55 draws are the count of 50 plus the 5 for no move. All must give 0, including those
    // that land on the illegal move.
    for (std::int32_t r = 0; r < 55; ++r) {
        EXPECT_EQ(openingBook.GetMove(start, [r](std::int32_t) { return r; }), 0);
    }
}

TEST_F(OpeningBookMovesTest, CalculateBookCountsTheFirstTwentyMovesOfEachGame) {
    std::string longGame;
    const char* shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    // 24 half-moves are six rounds of the shuffle, four half-moves more than are counted.
    for (int i = 0; i < 24; ++i) longGame += std::string(shuffle[i % 4]) + " ";
    WriteFile(folders.readOnly / "Opening" / "OpeningGames.csv",
              "e4 e5 Nf3 1-0\n"
              "e4 c5 1/2-1/2\n"
              "d4\n" +  // a single token is the result: no move
                  longGame +
                  "*\n"
                  "e4 Ke7 e5 0-1\n"        // an illegal token ends that game's moves
                  "e4 e5 Nf3 Nc6 1-0\n");  // over the limit of five games
    // The games file has six lines and the limit is five. The line with only a result still uses
    // up one of the five, as does the one with the illegal move.
    openingBook.CalculateBook(5);
    EXPECT_TRUE(Logged("Finished claculatig opening book, total games converted: 5"));
    EXPECT_TRUE(Logged("Games file line 5: \"Ke7\" is not a legal move"));

    Position position;
    // Looks up the position variable by reference, so the answers follow the game as play advances
    // it. A missing key and a missing move both give 0.
    auto count = [&](std::uint16_t move) {
        auto found = openingBook.book.find(position.zobristKey);
        if (found == openingBook.book.end()) return 0;
        for (const auto& entry : found->second) {
            if (entry.move == move) return static_cast<int>(entry.count);
        }
        return 0;
    };
    auto play = [&](const char* san) {
        std::uint16_t move = Move::ConvertPGNToUshort(san, position);
        position.MakeMove(move);
    };
    EXPECT_EQ(count(kE2E4), 3);
    EXPECT_EQ(count(Move::ConvertPGNToUshort("d4", position)), 0);
    play("e4");
    EXPECT_EQ(count(Move::ConvertPGNToUshort("e5", position)), 1);
    EXPECT_EQ(count(Move::ConvertPGNToUshort("c5", position)), 1);
    play("e5");
    EXPECT_EQ(count(Move::ConvertPGNToUshort("Nf3", position)), 1);  // the sixth game is not read

    // The knight shuffle repeats positions; its four moves were counted five times each in
    // the first 20 plies, the rest not at all.
    Position shuffled;
    // Assigned back into the same variable because count reads that one; a new variable would
    // leave it looking at the position after e4 e5.
    position = shuffled;
    std::uint16_t nf3 = Move::ConvertPGNToUshort("Nf3", position);
    // Without the limit of twenty this would be 6, one for each round. Each time the knights are
    // home the key is that of the start position again, so all rounds add to one entry.
    EXPECT_EQ(count(nf3), 5);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

TEST(ShippedOpeningBook, LoadsAndKnowsTheStartPosition) {
    TempFolders folders{"shipped-book"};
    AppFolders app = GetAppFolders();
    // Points the read-only data at the shipped files instead of the temporary folder, and must be
    // done before the load, which looks for the book there.
    app.readOnlyData = CHESS_DATA_DIR;
    SetAppFolders(app);
    OpeningBook openingBook;
    openingBook.LoadBookFromCSV(true);
    ASSERT_TRUE(openingBook.hasLoaded);
    EXPECT_GT(openingBook.readEntries, 1000);
    // Equal numbers mean that the load went through every record of the file.
    EXPECT_EQ(openingBook.readEntries, openingBook.totalEntries);
    // The book was built with this build's hashing: the start position is in it, and each of
    // its moves is legal there.
    Position start;
    ASSERT_EQ(openingBook.book.count(start.zobristKey), 1u);
    int moves = 0;
    for (std::int32_t r = 0; r < 100; ++r) {
        // The remainder keeps the draw in range whatever the total is. Draws that give 0 are
        // allowed, as part of the range stands for no move; at least one has to yield a move.
        moves += openingBook.GetMove(start, [r](std::int32_t total) { return r % total; }) != 0;
    }
    EXPECT_GT(moves, 0);
}

}  // namespace
}  // namespace chess

#include "opponent/LoadOpeningDB.h"

namespace chess {
namespace {

TEST_F(OpeningBookTest, TheStartUpLoaderLoadsOnTheCallingThreadOrAWorker) {
    WriteBook("Key|Moves|Counts\n10|796|1\n");
    // The second argument chooses the thread: false loads before the constructor returns, and
    // leaving it out loads on a worker, as the loadAsync check shows.
    LoadOpeningDB blocking(openingBook, false);
    EXPECT_TRUE(openingBook.hasLoaded);  // no waiting needed
    OpeningBook other;
    LoadOpeningDB background(other);
    EXPECT_TRUE(background.loadAsync);
    // Only the background load needs this; until it returns the worker may still be filling the
    // book.
    other.WaitForLoad();
    EXPECT_TRUE(other.hasLoaded);
}

}  // namespace
}  // namespace chess
