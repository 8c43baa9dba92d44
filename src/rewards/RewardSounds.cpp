/*
 * Defines "collected" as two bell tones built from numbers, with no recording involved.
 */
#include "rewards/RewardSounds.h"

namespace chess {

void DefineRewardSounds(platform::Sound& sound) {
    using Kind = platform::Tone::Kind;
    sound.Define(
        "collected",
        {0.45, {{Kind::Bell, 0.0, 1318.5, 0.3, 0.6}, {Kind::Bell, 0.06, 1975.5, 0.35, 0.5}}});
}

}  // namespace chess
