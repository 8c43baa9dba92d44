#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "platform/settings/SettingsStore.h"

namespace chess {

// The player's gem balance, the game's one currency. One instance for the run; it loads the
// stored balance on first use and stores it after every change. It does not refuse a spend:
// every spender checks the balance first (SpendGemsOrAsk does both).
class GemsManager {
public:
    // The app's balance, read from the store on first use.
    static GemsManager& Instance();
    GemsManager();

    // Reads the stored balance again (at start-up, or after the store was reopened).
    void Reload();
    // Adds `gems` (negative to spend), refreshes every counter on screen, stores the balance.
    void GiveGems(std::int32_t gems);
    // The same, storing the balance together with `alsoStore` (what the gems pay for, or the
    // claim that pays them) in one write, so a kill keeps both or neither. False, changing
    // nothing, when that write fails.
    bool GiveGems(std::int32_t gems, std::span<const SettingsStore::Change> alsoStore);
    // Spends `price` with `alsoStore` in one write when the balance allows it; false, changing
    // nothing, otherwise.
    bool Spend(std::int32_t price, std::span<const SettingsStore::Change> alsoStore = {});

    // The gem counters on screen; each is told to refresh after every change.
    using CounterId = std::uint64_t;
    CounterId AddCounter(std::function<void()> updateUI);
    void RemoveCounter(CounterId id);

    std::int32_t Gems = 100;

private:
    void Refresh();

    std::map<CounterId, std::function<void()>> counters_;
    CounterId nextCounter_ = 1;
};

}  // namespace chess
