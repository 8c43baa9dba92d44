// The strengths as UCI engines follow the protocol: "isready" is answered while a search runs,
// "go infinite" answers only after "stop", and "stop" brings one legal move at once.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "LevelEngine.h"
#include "rules/UciPosition.h"

namespace chess {
namespace {

class LevelEngineProtocol : public ::testing::TestWithParam<int> {
protected:
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t Count(const std::string& prefix) {
        std::size_t count = 0;
        for (const std::string& line : Lines()) count += line.rfind(prefix, 0) == 0;
        return count;
    }
    // The move of the last bestmove line, checked against the position it answered.
    bool LastBestMoveIsLegal(const Position& position) {
        const std::vector<std::string> lines = Lines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->rfind("bestmove ", 0) == 0)
                return FindCoordinateMove(position, it->substr(9, it->find(' ', 9) - 9)) != 0;
        }
        return false;
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
    LevelEngine engine{*StrengthAt(GetParam()), [this](const std::string& line) {
                           std::lock_guard lock(mutex_);
                           lines_.push_back(line);
                       }};
};

TEST_P(LevelEngineProtocol, StopEndsEveryInfiniteSearchWithOneLegalMove) {
    const char* positions[] = {"position startpos", "position startpos moves e2e4",
                               "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"};
    for (int pair = 0; pair < 30; ++pair) {
        SCOPED_TRACE(pair);
        ASSERT_TRUE(engine.Handle(positions[pair % 3]));
        const Position position = engine.position;
        engine.Handle("go infinite");
        engine.Handle("isready");
        EXPECT_EQ(Count("readyok"), static_cast<std::size_t>(pair + 1));
        // An infinite search keeps its answer for the stop.
        EXPECT_EQ(Count("bestmove "), static_cast<std::size_t>(pair));
        engine.Handle("stop");
        ASSERT_EQ(Count("bestmove "), static_cast<std::size_t>(pair + 1));
        EXPECT_TRUE(LastBestMoveIsLegal(position)) << Lines().back();
    }
    // A search with an end of its own answers by itself; a stop afterwards says nothing more.
    engine.Handle("position startpos moves d2d4");
    engine.Handle("go depth 5");
    engine.WaitForSearch();
    EXPECT_EQ(Count("bestmove "), 31u);
    EXPECT_TRUE(LastBestMoveIsLegal(engine.position));
    engine.Handle("stop");
    EXPECT_EQ(Count("bestmove "), 31u);
    // quit ends a running search, which still answers.
    engine.Handle("go infinite");
    EXPECT_FALSE(engine.Handle("quit"));
    EXPECT_EQ(Count("bestmove "), 32u);
}

INSTANTIATE_TEST_SUITE_P(EachStrength, LevelEngineProtocol, ::testing::Range(0, STRENGTH_COUNT),
                         [](const auto& info) {
                             return std::string(StrengthAt(info.param)->name);
                         });

TEST(LevelArgument, OnlyOneDigitFromZeroToFourNamesALevel) {
    for (int level = 0; level < STRENGTH_COUNT; ++level)
        EXPECT_EQ(ParseLevelArgument(std::to_string(level)), level);
    for (const char* text : {"0x2", "2.5", "5", "-1", "", "abc", " 2", "02", "+1"})
        EXPECT_FALSE(ParseLevelArgument(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace chess
