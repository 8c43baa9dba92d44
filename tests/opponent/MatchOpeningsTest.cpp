/*
 * Feeds whole opening files to ReadOpenings as text and checks both outcomes: a list of openings,
 * or no value and an error that names the file, the line and the offending move.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Openings.h"

namespace match {
namespace {

TEST(MatchOpenings, EveryLineIsCheckedAndABadOrFinishedOpeningNamesItsLine) {
    struct Case {
        const char* text;
        const char* error;  // empty when the file is good
    };
    for (const Case& c : {
             Case{"e2e4 e7e5\n# a comment\n\n  d2d4 d7d5 c2c4\n", ""},
             Case{"e2e4 e7e5\n\ne2e4 e7e5 e1e3\n",
                  "openings.txt line 3: \"e1e3\" is not a legal move there"},
             Case{"e2e4 e7e5\nd2d4 hello\n",
                  "openings.txt line 2: \"hello\" is not a legal move there"},
             Case{"e2e4 e2e4\n", "openings.txt line 1: \"e2e4\" is not a legal move there"},
             // An opening after which nobody may move is refused where the game ends.
             Case{"e2e4 e7e5\nf2f3 e7e5 g2g4 d8h4\n",
                  "openings.txt line 2: the opening ends the game (Checkmate) at \"d8h4\""},
             Case{"f2f3 e7e5 g2g4 d8h4 e1f2\n",
                  "openings.txt line 1: the opening ends the game (Checkmate) at \"d8h4\""},
             Case{"g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 e2e4\n",
                  "openings.txt line 1: the opening ends the game (Repetition) at "
                  "\"f6g8\""},
         }) {
        std::istringstream in(c.text);
        std::string error;
        const auto openings = ReadOpenings(in, "openings.txt", error);
        if (*c.error == 0) {
            ASSERT_TRUE(openings.has_value()) << error;
            // Only the first case is good; its comment and empty line add no opening.
            EXPECT_EQ(openings->size(), 2u);
        } else {
            EXPECT_FALSE(openings.has_value()) << c.text;
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
}  // namespace match
