/*
 * Keeps one settings store among the app's kept objects, made from the private data folder on the
 * first request and made anew on the first request after a drop.
 */
#include "persistence/StoredSettings.h"

#include <memory>

#include "platform/settings/KeptObjects.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {

SettingsStore& GetSettingsStore() {
    return platform::KeptObjects::Current().Get<SettingsStore>([] {
        return std::make_unique<SettingsStore>(GetAppFolders().privateData / "settings.db",
                                               [](std::string_view line) { DevLog(line); });
    });
}

void CloseSettingsStore() { platform::KeptObjects::Current().Drop<SettingsStore>(); }

}  // namespace chess
