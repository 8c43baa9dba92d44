/*
 * Derives the default folders from the environment, the build's data path and the executable's
 * location, and keeps the current set behind one mutex.
 */
#include "rules/AppFolders.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#ifndef CHESS_DATA_DIR
#define CHESS_DATA_DIR "data"
#endif

namespace chess {
namespace {

std::filesystem::path XdgFolder(const char* variable, const char* homeFallback) {
    // A variable set to an empty string counts as unset.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return std::filesystem::path(value) / "chess";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && *home != '\0') ? home : ".";
    return base / homeFallback / "chess";
}

std::filesystem::path ShippedDataFolder() {
    std::error_code error;
    if (std::filesystem::is_directory(CHESS_DATA_DIR, error)) return CHESS_DATA_DIR;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "share/chess";
    // Goes up twice, past the file name and its folder: /opt/game/bin/chess gives
    // /opt/game/share/chess.
    return exe.parent_path().parent_path() / "share" / "chess";
}

std::mutex& FoldersMutex() {
    static std::mutex mutex;
    return mutex;
}

// The defaults are looked up at the first call; callers hold FoldersMutex while they use the
// reference.
AppFolders& Folders() {
    static AppFolders folders = DefaultAppFolders();
    return folders;
}

}  // namespace

AppFolders DefaultAppFolders() {
    return AppFolders{XdgFolder("XDG_DATA_HOME", ".local/share"), ShippedDataFolder(),
                      XdgFolder("XDG_CACHE_HOME", ".cache")};
}

// Returns a copy made under the lock, so a later SetAppFolders does not change what the caller
// holds.
AppFolders GetAppFolders() {
    std::lock_guard lock(FoldersMutex());
    return Folders();
}

void SetAppFolders(const AppFolders& folders) {
    std::lock_guard lock(FoldersMutex());
    Folders() = folders;
}

}  // namespace chess
