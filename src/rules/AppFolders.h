#pragma once

#include <filesystem>

namespace chess {

// The three folders of the app, as the core sees them. The app sets them at start-up from the
// platform layer (which resolves flags and the XDG locations); tests point them at temporary
// folders. Until set, the private and cache folders are the XDG locations and the read-only
// folder is the source tree's data/ folder.
struct AppFolders {
    std::filesystem::path privateData;   // writable, kept between runs
    std::filesystem::path readOnlyData;  // shipped with the app (Opening/, Testing/)
    std::filesystem::path cache;         // temporary files
};

AppFolders GetAppFolders();
void SetAppFolders(const AppFolders& folders);

// The XDG defaults: $XDG_DATA_HOME/chess (else ~/.local/share/chess) and $XDG_CACHE_HOME/chess
// (else ~/.cache/chess).
AppFolders DefaultAppFolders();

}  // namespace chess
