#include "platform/Folders.h"

#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

#ifndef CHESS_DATA_DIR
#define CHESS_DATA_DIR "data"
#endif

namespace chess::platform {
namespace {

std::filesystem::path XdgFolder(const char* variable, const char* homeFallback) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return std::filesystem::path(value) / "chess";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && *home != '\0') ? home : ".";
    return base / homeFallback / "chess";
}

std::filesystem::path InstalledShareFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "share/chess";
    return exe.parent_path().parent_path() / "share" / "chess";
}

void Create(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log("Cannot create folder " + folder.string() + ": " + error.message());
}

}  // namespace

Folders ResolveFolders(const FolderOverrides& overrides) {
    Folders folders;
    folders.privateData =
        overrides.privateData.value_or(XdgFolder("XDG_DATA_HOME", ".local/share"));
    if (overrides.readOnlyData) {
        folders.readOnlyData = *overrides.readOnlyData;
    } else if (std::error_code error; std::filesystem::is_directory(CHESS_DATA_DIR, error)) {
        folders.readOnlyData = CHESS_DATA_DIR;
    } else {
        folders.readOnlyData = InstalledShareFolder();
    }
    folders.cache = overrides.cache.value_or(XdgFolder("XDG_CACHE_HOME", ".cache"));
    Create(folders.privateData);
    Create(folders.cache);
    return folders;
}

}  // namespace chess::platform
