/*
 * Opens the settings store on the first request and hands out that same object until it is closed.
 * One mutex covers lookup and closing, not later use of the store, so a reference obtained earlier
 * dangles after CloseSettingsStore().
 */
#include "persistence/StoredSettings.h"

#include <memory>
#include <mutex>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<SettingsStore>& StoreSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& GetSettingsStore() {
    std::lock_guard lock(StoreMutex());
    auto& store = StoreSlot();
    if (!store) {
        store = std::make_unique<SettingsStore>(GetAppFolders().privateData / "settings.db",
                                                [](std::string_view line) { DevLog(line); });
    }
    return *store;
}

void CloseSettingsStore() {
    std::lock_guard lock(StoreMutex());
    StoreSlot().reset();
}

}  // namespace chess
