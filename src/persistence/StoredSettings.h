#pragma once

#include "platform/settings/SettingsStore.h"

namespace chess {

// The app's settings store, "settings.db" in the private data folder of the app, opened on first
// use and kept by the app (a new app opens its own). Its failures are logged to the developer
// log. Reached from the main thread.
SettingsStore& GetSettingsStore();
// Closes it; the next GetSettingsStore() opens the file of the private data folder of that
// moment. For the end of a program without an app, and for tests.
void CloseSettingsStore();

}  // namespace chess
