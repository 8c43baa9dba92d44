#include <gtest/gtest.h>

#include "opponent/TimeManagement.h"

namespace chess {
namespace {

TEST(TimeManagement, ShareOfTheClockByMoveNumber) {
    struct Case {
        float current, increment, initial;
        int move;
        float expected;
    };
    const Case cases[] = {
        {300, 2, 300, 1, 300 * 0.025f + 2},  // opening: 2.5 % of the initial time
        {250, 2, 300, 19, 300 * 0.025f + 2},
        {250, 2, 300, 20, 300 * 0.02f + 2},
        {250, 0, 300, 25, 300 * 0.015f},
        {250, 0, 300, 39, 300 * 0.01f},
        {200, 5, 300, 40, 200 * 0.05f + 5},  // from move 40: 5 % of what is left
        {29, 5, 300, 10, 29 * 0.05f},        // under a tenth left: 5 % of it...
        {4, 5, 100, 10, 0.3f},               // ...but at least 0.3
        {10, 0, 100, 10, 100 * 0.025f},      // exactly a tenth is not under it
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(
            TimeManagement::GetRecomendedTime(c.current, c.increment, c.initial, c.move),
            c.expected)
            << c.current << " " << c.move;
    }
}

}  // namespace
}  // namespace chess
