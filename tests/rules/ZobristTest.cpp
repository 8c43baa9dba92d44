/*
 * Checks the hash key tables, the number file behind them and the key a position carries through
 * its moves. Expected values come from a generator started with the same seed, or from XORing
 * table entries by hand. Constructing a position fills the tables and leaves the number file on
 * disk, so the file tests do that first; recovery while the tables are being filled is tried in a
 * child process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "rules/ZobristHashing.h"

namespace chess {
namespace {

using Z = ZobristHashing;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(Zobrist, GeneratorSequence) {
    PRNG generator(Z::seed);
    EXPECT_EQ(generator.NextUlong(), 591679071752537765ULL);
    EXPECT_EQ(generator.NextUlong(), 11781298203991720739ULL);
    EXPECT_EQ(generator.NextUlong(), 17774509420834274491ULL);
}

TEST(Zobrist, NumberFileAndTableOrder) {
    const Position position;  // fills the tables
    const std::string text = ReadFile(test::PrivateFolder() / "RandomNumbers.txt");
    EXPECT_EQ(text.rfind("591679071752537765,", 0), 0u);
    // 794 numbers need 793 commas: 6 * 2 * 64 = 768 for pieces, 16 for castling rights, 9 for en
    // passant files and 1 for the side to move.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 793);
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);

    PRNG generator(Z::seed);
    std::vector<std::uint64_t> numbers;
    for (int i = 0; i < 794; ++i) numbers.push_back(generator.NextUlong());
    // Colour runs fastest, then piece, then square, so the index is square * 12 + piece * 2 +
    // colour: 63 * 12 + 5 * 2 + 1 = 767.
    EXPECT_EQ(Z::pieces[0][0][0], numbers[0]);
    EXPECT_EQ(Z::pieces[0][1][0], numbers[1]);
    EXPECT_EQ(Z::pieces[1][0][0], numbers[2]);
    EXPECT_EQ(Z::pieces[5][1][63], numbers[767]);
    EXPECT_EQ(Z::castlingRights[0], numbers[768]);
    EXPECT_EQ(Z::enPassantTargetFile[8], numbers[792]);
    EXPECT_EQ(Z::sideToMove, numbers[793]);
}

TEST(Zobrist, KeyFromScratch) {
    const Position position;
    // The start has all four castling rights (15), and 8 is the slot for no en passant file.
    std::uint64_t expected = Z::castlingRights[15] ^ Z::enPassantTargetFile[8];
    for (int s = 0; s < 64; ++s) {
        if (position.squareCentric.IsEmpty(s)) continue;
        expected ^=
            Z::pieces[position.squareCentric.pieces[s]][position.squareCentric.colors[s]][s];
    }
    EXPECT_EQ(position.zobristKey, expected);
    // White to move adds no term, so the same placement with Black to move differs by the side
    // term alone.
    EXPECT_EQ(Z::GetZobristKey(test::FromFen(std::string(Position::START_PLACEMENT) + " b")),
              expected ^ Z::sideToMove);
}

TEST(Zobrist, MovesNeverToggleTheSideToMove) {
    Position position;
    const std::uint64_t start = position.zobristKey;
    position.MakeMove(test::FindMove(position, "e2e4"));
    // XOR takes a term out the same way it puts one in: the pawn leaves e2 for e4, and the en
    // passant slot goes from none (8) to the e-file (4).
    EXPECT_EQ(position.zobristKey, start ^ Z::pieces[0][0][Squares::e2] ^
                                       Z::pieces[0][0][Squares::e4] ^ Z::enPassantTargetFile[8] ^
                                       Z::enPassantTargetFile[4]);
    // The calculation from scratch adds the side term once Black is to move; the carried key stays
    // without it.
    EXPECT_EQ(Z::GetZobristKey(position), position.zobristKey ^ Z::sideToMove);
}

TEST(Zobrist, CastlingKeepsTheStaleEnPassantTermAndTakesRightsZero) {
    Position position = test::FromFen("r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq - 0 1");
    position.MakeMove(test::FindMove(position, "e2e4"));
    // Taken after e2e4, so it already holds the en passant term for file 4, which the expected key
    // below keeps.
    const std::uint64_t before = position.zobristKey;
    position.MakeMove(test::FindMove(position, "e8g8"));
    EXPECT_EQ(position.enPassantTargetFile, 8);
    EXPECT_EQ(position.castlingRights, 12);  // White keeps both rights
    const std::uint64_t expected = before ^ Z::pieces[5][1][Squares::e8] ^
                                   Z::pieces[5][1][Squares::g8] ^ Z::pieces[3][1][Squares::h8] ^
                                   Z::pieces[3][1][Squares::f8] ^ Z::castlingRights[15] ^
                                   Z::castlingRights[0];
    EXPECT_EQ(position.zobristKey, expected);
    // From scratch: White to move (no side term), rights 12, no en-passant file.
    EXPECT_EQ(Z::GetZobristKey(position) ^ position.zobristKey,
              Z::castlingRights[12] ^ Z::castlingRights[0] ^ Z::enPassantTargetFile[8] ^
                  Z::enPassantTargetFile[4]);
}

TEST(Zobrist, UnreadableOrShortFileIsRewritten) {
    Position position;  // tables filled before the file is spoiled
    const auto path = Z::RandomNumberFilePath();
    const std::string good = ReadFile(path);
    struct Case {
        std::string text;
        const char* why;
    };
    std::string tooMany = good + ",12";
    // 18446744073709551616 is 2^64, one more than 64 bits can hold; the count stays at 794, so the
    // range is all that is wrong.
    std::string tooLarge = good.substr(0, good.rfind(',')) + ",18446744073709551616";
    for (const Case& c : {Case{"1,2,3", "it holds 3 numbers, not 794"},
                          Case{"591679071752537765,abc", "piece 2 is not a number"},
                          Case{"", "piece 1 is not a number"}, Case{tooMany, "795 numbers"},
                          Case{tooLarge, "piece 794 is beyond 64 bits"}}) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the read.
        std::ofstream(path, std::ios::trunc) << c.text;
        std::string logged;
        SetDevLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
        EXPECT_FALSE(Z::ReadRandomNumbers()) << c.why;
        // The sink refers to this round's string, so it has to go before the string does.
        SetDevLogSink({});
        EXPECT_NE(logged.find(c.why), std::string::npos) << logged;
        ASSERT_TRUE(Z::WriteRandomNumbers());
        EXPECT_EQ(ReadFile(path), good);
    }
    std::filesystem::remove(path);
    const auto written = Z::ReadRandomNumbers();  // a missing file is written first
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 794u);
    EXPECT_EQ(ReadFile(path), good);
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

// The tables are filled once per process, so recovery at filling time runs in a fresh child.
TEST(ZobristDeathTest, SpoiledFileIsRewrittenWhenTheTablesAreFilled) {
    // This style runs the test program anew for the child, so its tables are still unfilled; a
    // plain fork would inherit those filled by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::create_directories(test::PrivateFolder());
            std::ofstream(Z::RandomNumberFilePath(), std::ios::trunc) << "12,34";
            bool logged = false;
            SetDevLogSink([&](std::string_view line) {
                logged = logged || line.find("RandomNumbers.txt") != std::string_view::npos;
            });
            const Position position;
            PRNG generator(Z::seed);
            const bool tablesRight = Z::pieces[0][0][0] == generator.NextUlong();
            const auto numbers = Z::ReadRandomNumbers();
            const bool fileRight = numbers && numbers->size() == 794;
            std::error_code error;
            std::filesystem::remove_all(test::PrivateFolder(), error);  // the child skips tear-down
            std::exit(logged && tablesRight && fileRight ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace chess
