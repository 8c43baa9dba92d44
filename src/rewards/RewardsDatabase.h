#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chess {

enum class RewardType { Metals = 0, Coins = 1, Gems = 2 };

struct Reward {
    RewardType Type = RewardType::Gems;
    std::int32_t Amount = 0;
};

// The daily rewards in the order they are given: a week of rising gem amounts, then the week
// starts over.
struct RewardsDatabase {
    std::vector<Reward> rewards = {
        {RewardType::Gems, 10}, {RewardType::Gems, 15}, {RewardType::Gems, 20},
        {RewardType::Gems, 25}, {RewardType::Gems, 30}, {RewardType::Gems, 40},
        {RewardType::Gems, 50},
    };

    std::int32_t rewardsCount() const { return static_cast<std::int32_t>(rewards.size()); }
    // Any index is taken round the list (a stored index may come from a longer list).
    std::int32_t Wrap(std::int64_t index) const;
    const Reward& GetReward(std::int64_t index) const {
        return rewards[static_cast<std::size_t>(Wrap(index))];
    }
};

}  // namespace chess
