/*
 * Checks the table of opponent strengths: the names shown for a code, the lookup by index and by
 * code, the draws behind a random move, and the reading of estimates from a CSV file. The
 * random-move test takes its levels from FindStrength and passes in its own source of numbers, so
 * nothing depends on chance. The estimates test writes a temporary file and puts its own log sink
 * in place while the file is read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "opponent/StrengthTable.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

TEST(StrengthNames, EachLevelHasOneNameEverywhere) {
    struct Row {
        const char* code;
        const char* game;
        const char* review;
        const char* lists;
    };
    // The last two rows are not among the five codes 0 to 4. In a game the text itself is shown, a
    // review falls back to Master and the lists to AI. "12" must not be taken for "1", which would
    // give Easy.
    const Row rows[] = {
        {"0", "Beginner", "Beginner", "Beginner"},
        {"1", "Easy", "Easy", "Easy"},
        {"2", "Medium", "Medium", "Medium"},
        {"3", "Hard", "Hard", "Hard"},
        {"4", "Master", "Master", "Master"},
        {"Opponent", "Opponent", "Master", "AI"},
        {"12", "12", "Master", "AI"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(StrengthNameForGame(row.code), row.game);
        EXPECT_EQ(StrengthNameForReview(row.code), row.review);
        EXPECT_EQ(StrengthNameForLists(row.code), row.lists);
    }
}

TEST(StrengthTable, DropDownIndicesAreTheFiveCodesAndNothingElse) {
    for (int i = 0; i < STRENGTH_COUNT; ++i) {
        ASSERT_NE(StrengthAt(i), nullptr);
        EXPECT_EQ(StrengthAt(i)->code, std::to_string(i));
        // Pointers are compared here, so both lookups must return the same object and not just
        // equal contents.
        EXPECT_EQ(FindStrength(std::to_string(i)), StrengthAt(i));
    }
    // One below the first index and one past the last give null, so a caller must check the result
    // before using it.
    EXPECT_EQ(StrengthAt(-1), nullptr);
    EXPECT_EQ(StrengthAt(STRENGTH_COUNT), nullptr);
    EXPECT_EQ(FindStrength("5"), nullptr);
    EXPECT_EQ(FindStrength(""), nullptr);
}

TEST(StrengthTable, RandomMovesFollowTheirDraws) {
    // Each draw answers from a script, so the rule's order of draws shows.
    auto scripted = [](std::vector<int> answers) {
        // Held by shared pointer so that copies of the lambda use up one common script. A script
        // needs an answer for each draw, since front() on an empty vector is undefined.
        auto next = std::make_shared<std::vector<int>>(std::move(answers));
        return [next](int, int) {
            const int value = next->front();
            next->erase(next->begin());
            return value;
        };
    };
    const StrengthLevel& beginner = *FindStrength("0");
    EXPECT_TRUE(PlaysRandomMove(beginner, scripted({0})));
    // The next two scripts hold the same numbers in opposite order and must give opposite results,
    // so swapped draws would be noticed.
    EXPECT_TRUE(PlaysRandomMove(beginner, scripted({2, 1})));
    EXPECT_FALSE(PlaysRandomMove(beginner, scripted({1, 2})));
    const StrengthLevel& easy = *FindStrength("1");
    EXPECT_TRUE(PlaysRandomMove(easy, scripted({0})));
    EXPECT_FALSE(PlaysRandomMove(easy, scripted({7})));
    int draws = 0;
    // Counts the call and answers 0, the answer that made both levels above play at random. Medium
    // must not draw at all.
    auto counting = [&draws](int, int) { return ++draws, 0; };
    EXPECT_FALSE(PlaysRandomMove(*FindStrength("2"), counting));
    EXPECT_EQ(draws, 0);
}

TEST(StrengthTable, EstimatesAreReadAndEveryDoubtfulLineIsLoggedAndShowsNoFigure) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("estimates-" + std::to_string(::getpid()) + ".csv");
    {
        // The inner block closes the stream, so the text is on disk before it is read.
        std::ofstream out(file);
        out << "# measured\ncode,estimate,margin\n1,<700,\n2,1450,45\r\n3,<1900,40\n4,19x0,40\n"
               "9,2000,10\n0,1200,99999999999\n0,650,40\n";
    }
    std::vector<std::string> log;
    SetDevLogSink([&log](std::string_view line) { log.emplace_back(line); });
    const auto estimates = ReadStrengthEstimates(file);
    // The sink refers to the local log, so it is replaced before log goes out of scope.
    SetDevLogSink({});
    std::filesystem::remove(file);
    ASSERT_EQ(estimates.size(), 2u);
    EXPECT_TRUE(estimates.at("1").upperBound);
    EXPECT_EQ(StrengthEstimateText(estimates.at("1")), "< 700");
    EXPECT_FALSE(estimates.at("2").upperBound);
    EXPECT_EQ(estimates.at("2").estimate, 1450);
    EXPECT_EQ(estimates.at("2").margin, 45);
    EXPECT_EQ(StrengthEstimateText(estimates.at("2")), "\u2248 1450");
    const std::string refused = "Strength estimates " + file.filename().string() + " line ";
    EXPECT_EQ(
        log,
        (std::vector<std::string>{
            refused + "5 refused: an upper bound has no margin",
            refused + "6 refused: the estimate \"19x0\" is not a whole number from 0 to 4000",
            refused + "7 refused: \"9\" is not a strength code",
            refused + "8 refused: the margin \"99999999999\" is not a whole number from 0 to 4000",
            refused + "9 refused: strength 0 is given twice",
        }));
    EXPECT_TRUE(ReadStrengthEstimates("/no/such/file.csv").empty());
}

}  // namespace
}  // namespace chess
