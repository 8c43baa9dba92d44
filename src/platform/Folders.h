#pragma once

#include <filesystem>
#include <optional>

namespace chess::platform {

// The three folders of the app. On a phone they are the app's sandbox folders; on the desktop
// the XDG locations and the shipped data/ folder, each overridable from the command line.
struct Folders {
    std::filesystem::path privateData;   // writable, kept between runs
    std::filesystem::path readOnlyData;  // shipped with the app
    std::filesystem::path cache;         // temporary files the system may delete
};

struct FolderOverrides {
    std::optional<std::filesystem::path> privateData;
    std::optional<std::filesystem::path> readOnlyData;
    std::optional<std::filesystem::path> cache;
};

// Private data: $XDG_DATA_HOME/chess (else ~/.local/share/chess). Read-only data: the source
// tree's data/ folder when it exists, else <executable>/../share/chess. Cache:
// $XDG_CACHE_HOME/chess (else ~/.cache/chess). The writable folders are created.
Folders ResolveFolders(const FolderOverrides& overrides = {});

}  // namespace chess::platform
