/*
 * Registers the game and reward clips, then synthesizes each one at 44100 samples a second and
 * judges the raw samples: length, peak, last sample and uniqueness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/Sound.h"
#include "rewards/RewardSounds.h"
#include "table/GameSounds.h"

namespace chess {
namespace {

TEST(GameSounds, EveryClipIsShortLoudEnoughAndDistinct) {
    platform::Sound sound;
    DefineGameSounds(sound);
    DefineRewardSounds(sound);
    DefineGameSounds(sound);  // a second definition adds nothing
    // The comparison covers order as well as content, so a clip added, dropped or moved in the
    // definitions has to be changed here too.
    EXPECT_EQ(sound.ClipIds(),
              (std::vector<std::string>{"move-self", "move-opponent", "capture", "castle",
                                        "promote", "move-check", "collected"}));
    std::set<std::vector<short>> seen;
    for (const std::string& id : sound.ClipIds()) {
        const auto samples = platform::Sound::Synthesize(*sound.Recipe(id), 44100);
        ASSERT_FALSE(samples.empty()) << id;
        EXPECT_LT(samples.size(), 44100u) << id << " is longer than a second";
        short peak = 0;
        for (short v : samples) peak = std::max<short>(peak, static_cast<short>(std::abs(v)));
        EXPECT_GT(peak, 10000) << id << " is too quiet";
        EXPECT_LT(std::abs(samples.back()), 200) << id << " ends with a click";
        // The set holds whole sample vectors, so insertion fails only when two clips match sample
        // for sample.
        EXPECT_TRUE(seen.insert(samples).second) << id << " sounds like another clip";
    }
}

}  // namespace
}  // namespace chess
