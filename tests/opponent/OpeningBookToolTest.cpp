/*
 * Checks the path from chess moves to a stored opening book. Moves are turned into standard
 * notation and read back, self-play games become a collection, a games file and then a book, and a
 * book file fills a data base store or is rewritten by the command-line tool. The steps hand data
 * on through files in the fixture's temporary data folder, so each needs the output of the one
 * before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "San.h"
#include "SelfPlay.h"
#include "TempFolders.h"
#include "opponent/OpeningBook.h"
#include "opponent/OpeningDb.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

// GoogleTest builds a new fixture for each test, so no book or store object carries over. Members
// are built in order, so folders exists before the book and the store and outlives them.
class OpeningBookToolTest : public ::testing::Test {
protected:
    static Position FromFen(const std::string& fen) {
        Position position;
        position.LoadFEN(FEN(fen));
        return position;
    }
    // Finds the move by its coordinate text among the legal ones and passes ToSan the position
    // before the move. Text that matches no legal move gives "not legal", so a mistyped case fails
    // with a readable message.
    static std::string San(const std::string& fen, const std::string& coordinates) {
        Position position = FromFen(fen);
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            if (Move::ToCoordinateText(move) == coordinates) return ToSan(move, position);
        }
        return "not legal";
    }
    // Every legal move's notation must read back as that move.
    static void ExpectRoundTrips(Position& position) {
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            // If two legal moves shared one text, reading it back could return just one of them
            // and the other would fail here.
            std::string san = ToSan(move, position);
            EXPECT_EQ(Move::ConvertPGNToUshort(san, position), move)
                << san << " in " << position.GetFEN();
        }
    }

    TempFolders folders{"opening-tool"};
    OpeningBook openingBook;
    OpeningDbStore store;
};

TEST_F(OpeningBookToolTest, StandardNotation) {
    EXPECT_EQ(San(Position::START_FEN, "e2e4"), "e4");
    EXPECT_EQ(San(Position::START_FEN, "g1f3"), "Nf3");
    // Knights on b8 and f6 can both reach d7: the file names the one that goes.
    EXPECT_EQ(San("rnbqkb1r/ppp1pppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "f6d7"), "Nfd7");
    // Rooks on e1 and e8 (same file): the rank.
    EXPECT_EQ(San("4R3/8/k7/8/8/8/8/K3R3 w - - 0 1", "e1e2"), "R1e2");
    EXPECT_EQ(San("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5"), "exd5");
    // En passant: d6 is empty and the FEN's target field makes the capture possible, yet it is
    // written like any pawn capture.
    EXPECT_EQ(San("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"), "exd6");
    // The new queen checks the king on c8 through the empty d8, hence the plus sign. In the next
    // case the knight on d8 does not attack e8, so no sign follows.
    EXPECT_EQ(San("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q"), "e8=Q+");
    EXPECT_EQ(San("3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n"), "exd8=N");
    EXPECT_EQ(San("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1"), "O-O");
    EXPECT_EQ(San("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"), "O-O-O");
    EXPECT_EQ(San("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8"), "Ra8#");
}

TEST_F(OpeningBookToolTest, NotationReadsBackAsTheSameMove) {
    // The fourth position mixes castling, en passant and promotion with and without capture. In
    // the last, the queen on a2 shares its file with a1 and its rank with e2, so for a square like
    // b2, which all three reach, it needs both file and rank.
    const char* const fens[] = {
        Position::START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "r1n1k2r/1P6/8/2pP4/8/8/6p1/R3K2N w Qk c6 0 1",
        "8/7k/8/8/8/8/Q3Q3/Q3K3 w - - 0 1",  // three queens can reach some squares
    };
    for (const char* fen : fens) {
        Position position = FromFen(fen);
        ExpectRoundTrips(position);
    }
}

TEST_F(OpeningBookToolTest, SelfPlayIsReproducibleAndVaried) {
    SelfPlayOptions options;
    options.depth = 2;
    options.maxPlies = 40;
    options.seed = 7;
    std::string first = PlaySelfPlayGame(0, options);
    EXPECT_EQ(PlaySelfPlayGame(0, options), first);
    EXPECT_NE(PlaySelfPlayGame(1, options), first);
    // A search from the end limited to position 0 can match only at the start, so this tests for a
    // prefix.
    EXPECT_EQ(first.rfind("[Event \"Own engine self-play\"]\n", 0), 0u);
    EXPECT_NE(first.find("\n\n1. "), std::string::npos);
}

TEST_F(OpeningBookToolTest, SelfPlayGamesBuildABook) {
    SelfPlayOptions options;
    options.games = 4;
    options.depth = 1;
    options.maxPlies = 100;
    options.threads = 2;
    ASSERT_TRUE(WriteSelfPlayCollection(
        folders.readOnly / "Opening" / "LichessElite" / "SelfPlay.pgn", options));
    openingBook.FormatLiChessEliteGames("SelfPlay.pgn", "OpeningGames.csv");
    std::ifstream games(folders.readOnly / "Opening" / "OpeningGames.csv");
    int lines = 0;
    for (std::string line; std::getline(games, line);) ++lines;
    ASSERT_GT(lines, 0);
    openingBook.CalculateBook(1000);
    // Every game starts from the start position, and no move was refused on the way.
    Position start;
    int counted = 0;
    // Each game counts once, under its first move, so the counts here add up to the lines of the
    // games file: four games might split as 3 and 1.
    for (const auto& entry : openingBook.book.at(start.zobristKey)) counted += entry.count;
    EXPECT_EQ(counted, lines);
    std::size_t entries = 0;
    for (const auto& [key, list] : openingBook.book) entries += list.size();
    EXPECT_GE(entries, 10u);
}

}  // namespace
}  // namespace chess

#include "FillOpeningDb.h"

namespace chess {
namespace {

TEST_F(OpeningBookToolTest, TheStoreIsFilledFromTheBookFile) {
    EXPECT_FALSE(
        FillOpeningDb(openingBook, store).has_value());  // no book file, nothing calculated
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Moves and counts are parallel lists: in row 10, move 796 has count 3 and move 4892
    // has count 1.
    std::ofstream(folders.readOnly / "Opening" / "OpeningBook.csv")
        << "Key|Moves|Counts\n10|796 4892|3 1\n11|4892|2\n";
    ASSERT_EQ(FillOpeningDb(openingBook, store), std::optional<std::size_t>(2));
    OpeningDbReader reader(store);
    reader.OpenDB();
    OpeningDb::Record record = reader.TryGetRecord(10);
    EXPECT_TRUE(record.isValid);
    EXPECT_EQ(record.moves, "796 4892");
    EXPECT_EQ(record.counts, "3 1");
    EXPECT_EQ(reader.TryGetRecord(11).counts, "2");
    // Closed before the refill, because a store admits one open instance at a time.
    reader.CloseDB();
    // Filling a filled store again works (its rows are cleared first).
    ASSERT_EQ(FillOpeningDb(openingBook, store), std::optional<std::size_t>(2));
    reader.OpenDB();
    EXPECT_EQ(reader.TryGetRecord(11).moves, "4892");
    reader.CloseDB();
}

}  // namespace
}  // namespace chess

#include "ToolCommands.h"

namespace chess {
namespace {

TEST_F(OpeningBookToolTest, AFailedCommandExitsNonZeroAndKeepsTheBook) {
    const std::filesystem::path opening = folders.readOnly / "Opening";
    const std::string book = "Key|Moves|Counts\n10|796 4892|3 1\n";
    std::ofstream(opening / "OpeningBook.csv") << book;
    const std::string data = folders.readOnly.string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    // The two format cases name the book itself as output, so a command that emptied its output
    // before checking its input would lose the old book.
    for (const Case& c : {
             Case{"NoGamesFile", {"--data", data, "calculate", "100", "tocsv"}},
             Case{"NothingCalculated", {"--data", data, "tocsv"}},
             Case{"NoCollection", {"--data", data, "format", "missing.pgn", "OpeningBook.csv"}},
             Case{"CollectionIsAFolder", {"--data", data, "format", ".", "OpeningBook.csv"}},
             Case{"UnknownCommand", {"--data", data, "calculate", "x"}},
         }) {
        EXPECT_NE(RunOpeningBookTool(c.args), 0) << c.name;
        EXPECT_EQ(ReadFile(opening / "OpeningBook.csv"), book) << c.name;
    }
    // A folder in the games file's place is no games file either.
    std::filesystem::create_directories(opening / "OpeningGames.csv");
    EXPECT_EQ(RunOpeningBookTool({"--data", data, "calculate", "100", "tocsv"}), 1);
    EXPECT_EQ(ReadFile(opening / "OpeningBook.csv"), book);
    // The folder has to go first, since no file can be created under a name that a folder holds.
    std::filesystem::remove(opening / "OpeningGames.csv");
    // With games the same commands succeed and write the new book.
    std::ofstream(opening / "OpeningGames.csv") << "e4 e5 Nf3 1-0\n";
    EXPECT_EQ(RunOpeningBookTool({"--data", data, "calculate", "100", "tocsv"}), 0);
    EXPECT_NE(ReadFile(opening / "OpeningBook.csv"), book);
    EXPECT_FALSE(std::filesystem::exists(opening / "OpeningBook.csv.tmp"));
}

}  // namespace
}  // namespace chess
