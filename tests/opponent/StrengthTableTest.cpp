#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "opponent/StrengthTable.h"

namespace chess {
namespace {

TEST(StrengthNames, EachListHasItsOwnNames) {
    struct Row {
        const char* code;
        const char* game;
        const char* review;
        const char* lists;
    };
    const Row rows[] = {
        {"0", "Beginner", "Beginner", "AI"},    {"1", "Easy", "Easy", "Week AI"},
        {"2", "Medium", "Medium", "Normal AI"}, {"3", "Hard", "Hard", "Strong AI"},
        {"4", "Master", "Master", "AI"},        {"Opponent", "Opponent", "Master", "AI"},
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
        EXPECT_EQ(FindStrength(std::to_string(i)), StrengthAt(i));
    }
    EXPECT_EQ(StrengthAt(-1), nullptr);
    EXPECT_EQ(StrengthAt(STRENGTH_COUNT), nullptr);
    EXPECT_EQ(FindStrength("5"), nullptr);
    EXPECT_EQ(FindStrength(""), nullptr);
}

TEST(StrengthTable, RandomMovesFollowTheirDraws) {
    // Each draw answers from a script, so the rule's order of draws shows.
    auto scripted = [](std::vector<int> answers) {
        auto next = std::make_shared<std::vector<int>>(std::move(answers));
        return [next](int, int) {
            const int value = next->front();
            next->erase(next->begin());
            return value;
        };
    };
    const StrengthLevel& beginner = *FindStrength("0");
    EXPECT_TRUE(PlaysRandomMove(beginner, scripted({0})));
    EXPECT_TRUE(PlaysRandomMove(beginner, scripted({2, 1})));
    EXPECT_FALSE(PlaysRandomMove(beginner, scripted({1, 2})));
    const StrengthLevel& easy = *FindStrength("1");
    EXPECT_TRUE(PlaysRandomMove(easy, scripted({0})));
    EXPECT_FALSE(PlaysRandomMove(easy, scripted({7})));
    int draws = 0;
    auto counting = [&draws](int, int) { return ++draws, 0; };
    EXPECT_FALSE(PlaysRandomMove(*FindStrength("2"), counting));
    EXPECT_EQ(draws, 0);
}

TEST(StrengthTable, EstimatesAreReadFromTheMeasuredTableAndBadLinesSkipped) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("estimates-" + std::to_string(::getpid()) + ".csv");
    {
        std::ofstream out(file);
        out << "# measured\ncode,estimate,margin\n0,640,120\n2,1450,45\n3,19x0,40\n9,2000,10\n"
               "4,2150\n1,,3\n";
    }
    const auto estimates = ReadStrengthEstimates(file);
    std::filesystem::remove(file);
    ASSERT_EQ(estimates.size(), 2u);
    EXPECT_EQ(estimates.at("0").estimate, 640);
    EXPECT_EQ(estimates.at("0").margin, 120);
    EXPECT_EQ(estimates.at("2").estimate, 1450);
    EXPECT_TRUE(ReadStrengthEstimates("/no/such/file.csv").empty());
}

}  // namespace
}  // namespace chess
