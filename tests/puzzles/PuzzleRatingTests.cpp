/*
 * Checks the player's puzzle rating from the bare Glicko-2 calculation up to the stored value, and
 * the choice of the next puzzle. The rating tests open a test folder first and then go through the
 * settings store, so what one Record call writes is what the next Read or Recent sees. The drawing
 * and text tests work on values alone and need no store.
 */
#include <gtest/gtest.h>

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/Glicko2.h"
#include "puzzles/PuzzlePool.h"
#include "puzzles/PuzzleRating.h"
#include "support/TestFolder.h"

namespace chess {
namespace {

// The worked example of the Glicko-2 paper: 1500 / 200 / 0.06 beats a 1400 / 30, loses to a
// 1550 / 100 and to a 1700 / 300, with tau 0.5.
TEST(Glicko2Test, ThePapersExample) {
    // Players are given as rating, deviation, volatility, and games as the opponent's rating,
    // deviation and the score, 1.0 for a win and 0.0 for a loss.
    const Glicko2Rating after = Glicko2Update(
        {1500.0, 200.0, 0.06}, {{1400.0, 30.0, 1.0}, {1550.0, 100.0, 0.0}, {1700.0, 300.0, 0.0}});
    EXPECT_NEAR(after.rating, 1464.06, 0.01);
    EXPECT_NEAR(after.deviation, 151.52, 0.01);
    EXPECT_NEAR(after.volatility, 0.05999, 0.00001);
}

TEST(PuzzleRatingTest, ANewPlayerIs1500AndEachPuzzleIsOneGame) {
    testing::TestFolder folder("puzzle-rating");
    EXPECT_DOUBLE_EQ(PuzzleRating::Read().rating, 1500.0);
    EXPECT_DOUBLE_EQ(PuzzleRating::Read().deviation, 350.0);
    const Puzzle puzzle{"8/8/8/8/8/8/8/K6k w - - 0 1", {"a1a2", "h1h2"}, 1500, "p1", 100, {}};
    // Record returns the rating before and after the game, so a caller can show the change without
    // a Read of its own.
    const auto [before, won] = PuzzleRating::Record(puzzle, true);
    EXPECT_EQ(RatingText(before), "1500");
    EXPECT_GT(won.rating, 1500.0);
    EXPECT_LT(won.deviation, 350.0);
    // Stored, and the next puzzle starts from it.
    EXPECT_DOUBLE_EQ(PuzzleRating::Read().rating, won.rating);
    const auto [again, lost] = PuzzleRating::Record(puzzle, false);
    EXPECT_DOUBLE_EQ(again.rating, won.rating);
    EXPECT_LT(lost.rating, won.rating);
    // The same puzzle was recorded twice, and its id is listed once.
    EXPECT_EQ(PuzzleRating::Recent(), (std::set<std::string>{"p1"}));

    // A damaged store gives a new player's rating, not the damage.
    for (const char* stored : {"{", "{\"rating\":1600}",
                               "{\"rating\":1600,\"deviation\":-3,"
                               "\"volatility\":0.06}"}) {
        // The three texts are broken JSON, an object lacking two fields, and one with a negative
        // deviation. Two of them carry 1600, which would show up if a single field were still
        // taken from a bad record.
        GetSettingsStore().SetString(StoredKeys::PUZZLE_RATING, stored);
        EXPECT_DOUBLE_EQ(PuzzleRating::Read().rating, 1500.0) << stored;
    }
}

TEST(PuzzleRatingTest, TheRecentListKeepsTheLast500) {
    testing::TestFolder folder("puzzle-rating");
    std::string stored = "[";
    for (int i = 0; i < 500; ++i) stored += (i == 0 ? "\"p" : ",\"p") + std::to_string(i) + "\"";
    GetSettingsStore().SetString(StoredKeys::RECENT_PUZZLES, stored + "]");
    ASSERT_EQ(PuzzleRating::Recent().size(), 500u);
    Puzzle puzzle{"8/8/8/8/8/8/8/K6k w - - 0 1", {"a1a2", "h1h2"}, 1500, "", 100, {}};
    // p500 and p501 go into a full list, so p0 and p1, the first in the stored array, must drop
    // out.
    for (int i = 500; i < 502; ++i) {
        puzzle.id = "p" + std::to_string(i);
        PuzzleRating::Record(puzzle, true);
    }
    const std::set<std::string> recent = PuzzleRating::Recent();
    EXPECT_EQ(recent.size(), 500u);
    EXPECT_EQ(recent.count("p0") + recent.count("p1"), 0u);
    EXPECT_EQ(recent.count("p501"), 1u);
}

TEST(PuzzleRatingTest, TheChangeIsShownWithItsSign) {
    EXPECT_EQ(RatingChangeText({1511.2, 80, 0.06}, {1523.4, 80, 0.06}), "1523 +12");
    // The change is -9.6: cutting off the fraction would give -9, which would not match the step
    // from 1500 to 1490.
    EXPECT_EQ(RatingChangeText({1500.0, 80, 0.06}, {1490.4, 80, 0.06}), "1490 -10");
    EXPECT_EQ(RatingChangeText({1500.0, 80, 0.06}, {1500.2, 80, 0.06}), "1500 +0");
}

TEST(PuzzlePoolTest, DrawsTheNearestWithAMotifNotPlayedLately) {
    auto puzzle = [](const char* id, int rating, std::vector<std::string> themes) {
        return Puzzle{"8/8/8/8/8/8/8/K6k w - - 0 1", {"a1a2", "h1h2"}, rating, id, 100, themes};
    };
    const std::vector<Puzzle> pool = {puzzle("a", 1000, {"fork"}), puzzle("b", 1450, {"pin"}),
                                      puzzle("c", 1600, {"fork", "mate"}),
                                      puzzle("d", 1560, {"pin"})};
    const struct {
        int target;
        std::vector<std::string> themes;
        std::set<std::string> recent;
        const char* want;  // "" for none
    } cases[] = {
        {1500, {}, {}, "b"},         {1500, {"fork"}, {}, "c"},   {1500, {"fork", "pin"}, {}, "b"},
        {1500, {"pin"}, {"b"}, "d"}, {1500, {"mate"}, {"c"}, ""}, {900, {"fork"}, {}, "a"},
    };
    // With no themes every puzzle qualifies, and b wins at distance 50 over d at 60 and c at 100.
    // Several themes mean any of them: fork or pin also gives b. When the only match was played
    // lately, nothing is drawn.
    for (const auto& c : cases) {
        const auto drawn = DrawNearest(pool, c.target, c.themes, c.recent);
        EXPECT_EQ(drawn ? drawn->id : std::string(), c.want) << c.target << " " << c.want;
    }
    EXPECT_EQ(MotifNames(pool[2]), (std::vector<std::string>{"Fork", "Mate"}));
    // A mate's length, when the puzzle gives it, names the mate.
    EXPECT_EQ(MotifNames(puzzle("e", 1500, {"mate", "backRankMate", "mateIn2", "short"})),
              (std::vector<std::string>{"Back-rank mate", "Mate in 2"}));
    // Without a number after mateIn there is no length to show, so the plain name stays.
    EXPECT_EQ(MotifNames(puzzle("f", 1500, {"mate", "mateInX"})),
              (std::vector<std::string>{"Mate"}));
}

}  // namespace
}  // namespace chess
