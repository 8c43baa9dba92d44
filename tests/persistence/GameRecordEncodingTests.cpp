/*
 * Pins down the text forms in which moves, move times, time controls, flags, results and dates are
 * stored, by comparing exact text and reading it back. Moves are stored newest first but times
 * oldest first, and there may be fewer times than moves, so the two lists are lined up from the
 * newest end. On damaged text the list, time control and flag readers log and fall back to a
 * shorter list, a zero or false instead of throwing. A LogCapture opened before the bad input
 * counts those lines.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/LocalDateTime.h"

namespace chess {
namespace {

using testing::LogCapture;
using Moves = std::vector<std::uint16_t>;
using Times = std::vector<std::int32_t>;

TEST(MoveListEncoding, WritesNewestFirstAndReadsBackInPlayedOrder) {
    struct Case {
        const char* name;
        Moves played;
        const char* text;
    };
    const Case cases[] = {
        {"empty game", {}, ""},
        {"one move", {4892}, "4892"},
        {"three moves", {4892, 3444, 8454}, "8454:3444:4892"},
        {"largest value", {65535, 1}, "1:65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteMoves(c.played), c.text);
        EXPECT_EQ(ReadMoves(c.text), c.played);
    }
}

TEST(MoveListEncoding, ReaderSkipsEmptyPiecesAndStopsAtADamagedMove) {
    EXPECT_EQ(ReadMoves("3:2::1:"), (Moves{1, 2, 3}));
    LogCapture log;
    // Read from the oldest end: 1 and 2 are kept, the damaged piece and all after it are not.
    EXPECT_EQ(ReadMoves("5:70000:2:1"), (Moves{1, 2}));
    EXPECT_EQ(ReadMoves("3:x2:1"), (Moves{1}));
    EXPECT_EQ(ReadMoves("-1"), Moves{});
    // One line per damaged list: 70000 exceeds the 16-bit limit of 65535, "x2" is not a number and
    // -1 is negative.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(TimeUsageEncoding, WritesOldestFirstInPlainDigits) {
    // 16'000'001 lies below 2^24 (16'777'216), so a float still holds it exactly. 250.4 becomes
    // 250, which rounding and truncation would both give.
    const std::vector<float> times = {1500.0f, 250.4f, 10'800'000.0f, 16'000'001.0f};
    const std::string text = WriteTimeUsage(times);
    // Several hours in plain digits, never "1.08e+07".
    EXPECT_EQ(text, "1500:250:10800000:16000001");
    EXPECT_EQ(ReadTimeUsage(text), (Times{1500, 250, 10'800'000, 16'000'001}));
    EXPECT_EQ(WriteTimeUsage(std::vector<float>{}), "");
    EXPECT_EQ(ReadTimeUsage(""), Times{});
}

TEST(TimeUsageEncoding, DamagedEntriesKeepTheirPlaces) {
    LogCapture log;
    // The damaged "abc" becomes 0 so that 30 stays the newest entry, while the empty piece is
    // dropped.
    EXPECT_EQ(ReadTimeUsage("10:abc::30"), (Times{10, 0, 30}));
    // A number too large for 32 bits is clamped to the largest value, not turned into 0.
    EXPECT_EQ(ReadTimeUsage("99999999999999999999"), (Times{2147483647}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(TimeUsageEncoding, EntriesPairWithMovesFromTheNewestEnd) {
    // Two entries fewer than moves: the two oldest moves count 0 ms.
    EXPECT_EQ(PairTimeUsageWithMoves(Times{7, 8, 9}, 5), (Times{0, 0, 7, 8, 9}));
    EXPECT_EQ(PairTimeUsageWithMoves(Times{7, 8, 9}, 3), (Times{7, 8, 9}));
    // With more entries than moves the oldest entry, 7, is dropped.
    EXPECT_EQ(PairTimeUsageWithMoves(Times{7, 8, 9}, 2), (Times{8, 9}));
    EXPECT_EQ(PairTimeUsageWithMoves(Times{}, 2), (Times{0, 0}));
}

TEST(TimeControlEncoding, RoundTripsAndShowsMinutesAndIncrement) {
    EXPECT_EQ(WriteTimeControl(300, 5), "300+5");
    const TimeControl control = ReadTimeControl("300+0");
    EXPECT_EQ(control.initialTime, 300);
    EXPECT_EQ(control.timeIncrement, 0);
    // Stored in seconds but listed in minutes: 300 / 60 = 5.
    EXPECT_EQ(TimeControlListText(control), "5|0");
    EXPECT_EQ(TimeControlListText(ReadTimeControl("1800+8")), "30|8");
    LogCapture log;
    const TimeControl bad = ReadTimeControl("abc");
    EXPECT_EQ(bad.initialTime, 0);
    EXPECT_EQ(bad.timeIncrement, 0);
    EXPECT_FALSE(log.Lines().empty());
}

TEST(FlagEncoding, ReadsCaseInsensitively) {
    EXPECT_EQ(WriteFlag(true), "True");
    EXPECT_EQ(WriteFlag(false), "False");
    for (const char* text : {"true", "TRUE", "True", "tRuE"}) EXPECT_TRUE(ReadFlag(text)) << text;
    for (const char* text : {"false", "FALSE", "False"}) EXPECT_FALSE(ReadFlag(text)) << text;
    LogCapture log;
    EXPECT_FALSE(ReadFlag("yes"));
    EXPECT_FALSE(ReadFlag(""));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(ResultEncoding, JoinsAndSplitsAtTheColon) {
    EXPECT_EQ(WriteGameResult("1/2-1/2", "OutOfTime"), "1/2-1/2:OutOfTime");
    const GameResultText result = ReadGameResult("0-1:Surrender");
    EXPECT_EQ(result.gameResult, "0-1");
    EXPECT_EQ(result.gameResultCode, "Surrender");
    // Without a colon the whole text is the result and the code stays empty.
    const GameResultText bare = ReadGameResult("1-0");
    EXPECT_EQ(bare.gameResult, "1-0");
    EXPECT_EQ(bare.gameResultCode, "");
}

TEST(LocalDateTimeText, IsDateSpaceTimeAndParsesBack) {
    const auto now = std::chrono::system_clock::now();
    const std::string text = FormatLocalDateTime(now);
    // 10 characters of date, a space and 8 of time; the checks below index into the text and need
    // this length.
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(DatePart(text), text.substr(0, 10));
    const auto parsed = ParseLocalDateTime(text);
    ASSERT_TRUE(parsed.has_value());
    // The text has no fraction of a second, so both sides are cut to whole seconds.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(*parsed),
              std::chrono::floor<std::chrono::seconds>(now));
    EXPECT_EQ(FormatLocalDateTime(*parsed), text);
    EXPECT_TRUE(LocalDateToday().ends_with(" 00:00:00"));
    for (const char* bad : {"", "2026-02-31 10:00:00", "2026-12-23T10:00:00", "2026-12-23 24:00:00",
                            "23/12/2026 10:00:00", "2026-12-23 10:00"}) {
        EXPECT_FALSE(ParseLocalDateTime(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace chess
