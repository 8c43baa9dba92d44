#include "rewards/GemsManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "persistence/SaveManager.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

GemsManager& GemsManager::Instance() { return platform::Kept<GemsManager>(); }

GemsManager::GemsManager() { Reload(); }

void GemsManager::Reload() { Gems = SaveManager::GEMS(); }

void GemsManager::GiveGems(std::int32_t gems) {
    // Wide arithmetic so a huge reward cannot wrap the balance around.
    const std::int64_t sum = std::int64_t{Gems} + gems;
    Gems = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // A counter may remove itself (or others) while refreshing, so walk a copy.
    std::vector<std::function<void()>> updates;
    for (const auto& [id, update] : counters_) updates.push_back(update);
    for (const auto& update : updates) update();
    SaveManager::GEMS(Gems);
}

GemsManager::CounterId GemsManager::AddCounter(std::function<void()> updateUI) {
    const CounterId id = nextCounter_++;
    counters_[id] = std::move(updateUI);
    return id;
}

void GemsManager::RemoveCounter(CounterId id) { counters_.erase(id); }

}  // namespace chess
