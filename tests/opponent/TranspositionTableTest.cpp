/*
 * Checks which stored results answer a query, how keys compete for a slot and when a clash is
 * logged. Entries go in through AddEntry and come back through LookupEvaluation, which returns a
 * score or LookupFailed. The fixture gives each test a fresh table of size 1000 and collects the
 * log lines, so silence can be checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opponent/TranspositionTable.h"
#include "rules/Bitboard.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

class TranspositionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDevLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    // The sink points into this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { SetDevLogSink({}); }

    std::vector<std::string> log;
    TranspositionTable table{1000};
    Bitboard start{std::string_view("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR")};
    Bitboard other{std::string_view("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR")};
};

TEST_F(TranspositionTableTest, AClearedTableHoldsOnlyKeyZero) {
    EXPECT_EQ(table.LookupEvaluation(0, -5, 5, 0), 0);  // a zero slot reads as exact, depth 0
    // Depth 1 is deeper than the 0 of a cleared slot.
    EXPECT_EQ(table.LookupEvaluation(1, -5, 5, 0), TranspositionTable::LookupFailed);
    EXPECT_EQ(table.LookupEvaluation(0, -5, 5, 12345), TranspositionTable::LookupFailed);
}

TEST_F(TranspositionTableTest, ExactEntriesSearchedDeepEnoughAreFound) {
    table.AddEntry(4, TranspositionTable::exact, 77, 123456789, start);
    EXPECT_EQ(table.LookupEvaluation(4, 0, 0, 123456789), 77);
    EXPECT_EQ(table.LookupEvaluation(3, 0, 0, 123456789), 77);
    // An entry of depth 4 answers requests for depth 4 and 3, not 5.
    EXPECT_EQ(table.LookupEvaluation(5, 0, 0, 123456789), TranspositionTable::LookupFailed);
    // The cutoff entry overwrites the exact one. It is deep enough, but with the window 0 to 0 it
    // gives no answer.
    table.AddEntry(9, TranspositionTable::betaCutoff, 80, 123456789, start);
    EXPECT_EQ(table.LookupEvaluation(1, 0, 0, 123456789), TranspositionTable::LookupFailed);
    // Keys that share a slot replace each other.
    table.AddEntry(2, TranspositionTable::exact, 5, 123456789 + 1000, start);
    EXPECT_EQ(table.LookupEvaluation(0, 0, 0, 123456789), TranspositionTable::LookupFailed);
    EXPECT_EQ(table.LookupEvaluation(0, 0, 0, 123456789 + 1000), 5);
    table.Clear();
    EXPECT_EQ(table.LookupEvaluation(0, 0, 0, 123456789 + 1000), TranspositionTable::LookupFailed);
    EXPECT_TRUE(log.empty());
}

TEST_F(TranspositionTableTest, TwoPlacementsUnderOneKeyAreLogged) {
    table.AddEntry(1, TranspositionTable::exact, 1, 42, start);
    table.AddEntry(2, TranspositionTable::exact, 2, 42, start);  // same placement: no collision
    EXPECT_TRUE(log.empty());
    table.AddEntry(3, TranspositionTable::exact, 3, 42, other);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Key collision TYPE 1");
    EXPECT_EQ(table.LookupEvaluation(3, 0, 0, 42), 3);             // always replaced
    // Keys 42 and 1042 are 1000 apart and so share a slot in this table.
    table.AddEntry(1, TranspositionTable::exact, 1, 1042, start);  // another key: no collision
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace chess
