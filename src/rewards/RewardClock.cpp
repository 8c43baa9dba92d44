/*
 * Hands out one kept clock, so its users share a replaced source.
 */
#include "rewards/RewardClock.h"

#include "platform/settings/KeptObjects.h"

namespace chess {

RewardClock& RewardClock::Instance() { return platform::Kept<RewardClock>(); }

}  // namespace chess
