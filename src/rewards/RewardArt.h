#pragma once

#include <memory>
#include <string>

#include "platform/Atlas.h"
#include "platform/Math.h"

namespace chess {

// The colour of gems: prices, rewards and the gem counter.
inline const platform::Color GEMS_COLOR = platform::Color::Rgba8(0x4f, 0xc3, 0xf7);

// The pictures of the rewards, painted once per app: "gem" (coloured), "gift" and "gift-open"
// (coloured), "lock" and "video" (white, to be tinted).
struct RewardArt {
    RewardArt();
    std::shared_ptr<platform::SpriteAtlas> atlas;
};

// A picture of the rewards' atlas by name.
platform::SpriteRef RewardSprite(const std::string& name);
// The gem, as every price and balance shows it.
inline platform::SpriteRef GemSprite() { return RewardSprite("gem"); }

}  // namespace chess
