/*
 * Fills Spread counters with made-up puzzles until one cap is reached, then checks that the next
 * puzzle is refused and that a puzzle differing in just the capped property still passes. Accepts
 * is asked first and Add does the counting.
 */
#include <gtest/gtest.h>

#include "SelfPlayMiner.h"

namespace miner {
namespace {

MinedPuzzle Puzzle(const std::string& phase, bool mate, int rating,
                   std::vector<std::string> themes) {
    MinedPuzzle p;
    p.phase = phase;
    p.mate = mate;
    p.rating = rating;
    p.themes = std::move(themes);
    return p;
}

TEST(SpreadTest, CapsEachMotifPhaseRatingBandAndTheMates) {
    Spread spread{30, {}, {}, {}, 0};
    int ratings = 0;
    // A rating of 0 means "choose one": successive calls get 0, 200, 400 and so on.
    auto add = [&](MinedPuzzle p) {
        // Spread the ratings so that only the cap under test binds.
        if (p.rating == 0) p.rating = 200 * (ratings++ % 15);
        if (!spread.Accepts(p)) return false;
        spread.Add(p);
        return true;
    };
    // Ten forks are a third of 30; alternating phases gives five each.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(add(Puzzle(i % 2 ? "opening" : "endgame", false, 0, {"fork", "short"})));
    EXPECT_FALSE(add(Puzzle("middlegame", false, 0, {"pin", "fork"}))) << "a third on forks";
    EXPECT_TRUE(add(Puzzle("middlegame", false, 0, {"pin", "short"}))) << "lengths are no motif";

    // A batch of 100: 24 below 1000, 26 in each band above.
    struct BandCase {
        int rating, cap;
    };
    for (const BandCase& c : {BandCase{750, 24}, BandCase{905, 24}, BandCase{1000, 26},
                              BandCase{1510, 26}, BandCase{2410, 26}}) {
        Spread bands{100, {}, {}, {}, 0};
        // At most 26 middlegames out of 100 stay under the phase cap, so the refusal comes from
        // the rating.
        for (int i = 0; i < c.cap; ++i) {
            ASSERT_TRUE(bands.Accepts(Puzzle("middlegame", false, c.rating, {}))) << c.rating;
            bands.Add(Puzzle("middlegame", false, c.rating, {}));
        }
        EXPECT_FALSE(bands.Accepts(Puzzle("middlegame", false, c.rating, {}))) << c.rating;
        EXPECT_TRUE(bands.Accepts(Puzzle("middlegame", false, c.rating + 200, {}))) << c.rating;
    }

    Spread phases{10, {}, {}, {}, 0};
    // Adds without asking: six middlegames, five of them mates, rated 0 to 1000, which leaves 1900
    // free.
    for (int i = 0; i < 6; ++i) phases.Add(Puzzle("middlegame", i < 5, 200 * i, {}));
    EXPECT_FALSE(phases.Accepts(Puzzle("middlegame", false, 1900, {}))) << "three in five";
    EXPECT_TRUE(phases.Accepts(Puzzle("endgame", false, 1900, {})));
    EXPECT_FALSE(phases.Accepts(Puzzle("endgame", true, 1900, {}))) << "half are mates";
}

}  // namespace
}  // namespace miner
