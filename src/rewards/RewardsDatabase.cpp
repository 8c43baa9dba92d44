/*
 * Wraps an index both ways round the list: of seven rewards, 7 gives 0 and -1 gives 6.
 */
#include "rewards/RewardsDatabase.h"

namespace chess {

std::int32_t RewardsDatabase::Wrap(std::int64_t index) const {
    const std::int64_t count = rewardsCount();
    if (count == 0) return 0;
    return static_cast<std::int32_t>(((index % count) + count) % count);
}

}  // namespace chess
