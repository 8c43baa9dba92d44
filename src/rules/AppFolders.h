#pragma once

#include <filesystem>

namespace chess {

// The three folders of the app, as the core sees them. The app chooses them at start-up (its
// flags, else DefaultAppFolders()), gives them to the platform and sets them here; tests point
// them at temporary folders. Until set, they are DefaultAppFolders(), so tools without a
// platform find the same folders as the game.
struct AppFolders {
    std::filesystem::path privateData;   // writable, kept between runs
    std::filesystem::path readOnlyData;  // shipped with the app (Opening/, Testing/)
    std::filesystem::path cache;         // temporary files
};

AppFolders GetAppFolders();
void SetAppFolders(const AppFolders& folders);

// The app's own folders on the desktop, the one place they are looked up: $XDG_DATA_HOME/chess
// (else ~/.local/share/chess), the source tree's data/ folder when it exists (else
// <executable>/../share/chess), and $XDG_CACHE_HOME/chess (else ~/.cache/chess).
AppFolders DefaultAppFolders();

}  // namespace chess
