#pragma once

#include "platform/settings/SettingsStore.h"

namespace chess {

// The run's settings store, "settings.db" in the private data folder, opened on first use.
// Its failures are logged to the developer log.
SettingsStore& GetSettingsStore();
// Closes it; the next GetSettingsStore() opens the file of the private data folder of that
// moment. For the end of the run and for tests.
void CloseSettingsStore();

}  // namespace chess
