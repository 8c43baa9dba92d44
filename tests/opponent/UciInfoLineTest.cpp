// Reading the native engine's search reports for the engine-details panel.
#include <gtest/gtest.h>

#include "opponent/UciInfoLine.h"

namespace chess {
namespace {

TEST(UciInfoLine, ReadsTheFiguresOfASearchReport) {
    // Field names must match as whole words, or the "pv" inside "multipv 1" would start the move
    // list too early. The list itself has no fixed length and runs to the end of the line.
    const auto info = ReadUciInfoLine(
        "info depth 12 seldepth 18 multipv 1 score cp -31 nodes 1234567 nps 2345678 hashfull 17 "
        "time 526 pv e2e4 e7e5 g1f3");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->depth, 12);
    EXPECT_EQ(info->selDepth, 18);
    EXPECT_EQ(info->multiPv, 1);
    EXPECT_FALSE(info->mate);
    EXPECT_EQ(info->score, -31);
    EXPECT_EQ(info->nodes, 1234567);
    EXPECT_EQ(info->nps, 2345678);
    EXPECT_EQ(info->hashFull, 17);
    EXPECT_EQ(info->timeMs, 526);
    EXPECT_EQ(info->pv, "e2e4 e7e5 g1f3");
}

TEST(UciInfoLine, MateScoresBoundsAndUnknownFields) {
    struct Case {
        const char* line;
        bool mate;
        int score;
        const char* pv;
    };
    // A negative mate count keeps its sign. Words that are not reported, such as lowerbound,
    // tbhits 0 or currmove e2e4, must be passed over without losing the fields after them, and a
    // line without a pv gives an empty text.
    const Case cases[] = {
        {"info depth 5 score mate 3 nodes 10 pv h5f7", true, 3, "h5f7"},
        {"info depth 5 score mate -2 nodes 10", true, -2, ""},
        {"info depth 9 score cp 40 lowerbound nodes 99 tbhits 0 pv d2d4", false, 40, "d2d4"},
        {"info depth 1 currmove e2e4 currmovenumber 1 score cp 0", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto info = ReadUciInfoLine(c.line);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->mate, c.mate);
        EXPECT_EQ(info->score, c.score);
        EXPECT_EQ(info->pv, c.pv);
    }
}

TEST(UciInfoLine, RefusesOtherLinesAndUnreadableNumbers) {
    // "info nodes 100" has neither depth nor score, "score cp" ends before its number, and wdl is
    // neither of the two kinds of score read above.
    for (const char* line :
         {"bestmove e2e4 ponder e7e5", "info string fen startpos", "info nodes 100", "info depth",
          "info depth x score cp 1", "info depth 3 score cp", "info depth 3 score wdl 1 2 3",
          "info depth 3 nodes 12abc", "moveOptions e2e4 d2d4", ""}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ReadUciInfoLine(line));
    }
}

}  // namespace
}  // namespace chess
