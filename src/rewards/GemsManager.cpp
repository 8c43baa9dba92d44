/*
 * Keeps the balance in memory in step with the stored one and tells the counters about changes.
 * The plain GiveGems updates memory and counters before it saves; the form with extra changes
 * writes first and touches memory only if that write succeeded. Spend goes through the second form
 * with a negated price.
 */
#include "rewards/GemsManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/settings/KeptObjects.h"

namespace chess {

GemsManager& GemsManager::Instance() { return platform::Kept<GemsManager>(); }

GemsManager::GemsManager() { Reload(); }

void GemsManager::Reload() { Gems = SaveManager::GEMS(); }

namespace {

// Wide arithmetic so a huge reward cannot wrap the balance around.
std::int32_t Add(std::int32_t balance, std::int32_t gems) {
    // At the upper limit, 2147483647 + 50 stays 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{balance} + gems, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void GemsManager::GiveGems(std::int32_t gems) {
    Gems = Add(Gems, gems);
    Refresh();
    SaveManager::GEMS(Gems);
}

bool GemsManager::GiveGems(std::int32_t gems, std::span<const SettingsStore::Change> alsoStore) {
    const std::int32_t balance = Add(Gems, gems);
    // The balance joins a copy of the caller's changes, so the store gets a single Write for both.
    std::vector<SettingsStore::Change> changes(alsoStore.begin(), alsoStore.end());
    changes.push_back({std::string(StoredKeys::GEMS), std::int64_t{balance}});
    if (!GetSettingsStore().Write(changes)) return false;
    Gems = balance;
    Refresh();
    return true;
}

bool GemsManager::Spend(std::int32_t price, std::span<const SettingsStore::Change> alsoStore) {
    // A negative price is refused because negating it below would add gems. With 100 gems, a price
    // of 100 passes and leaves 0.
    if (price < 0 || Gems < price) return false;
    return GiveGems(-price, alsoStore);
}

void GemsManager::Refresh() {
    // A counter may remove itself (or others) while refreshing, so walk a copy.
    std::vector<std::function<void()>> updates;
    for (const auto& [id, update] : counters_) updates.push_back(update);
    for (const auto& update : updates) update();
}

GemsManager::CounterId GemsManager::AddCounter(std::function<void()> updateUI) {
    // Ids count up and are not handed out again, so removing an old id cannot drop a newer
    // counter.
    const CounterId id = nextCounter_++;
    counters_[id] = std::move(updateUI);
    return id;
}

void GemsManager::RemoveCounter(CounterId id) { counters_.erase(id); }

}  // namespace chess
