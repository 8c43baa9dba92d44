#pragma once

#include <filesystem>
#include <optional>

namespace chess::platform {

// The three folders of the app. On a phone they are the app's sandbox folders; on the desktop
// the app chooses them (its flags, else its own defaults) and gives them to the platform.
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

// The folders as given; one not given is a folder of the platform's under the system's
// temporary folder (private "app-data", cache "app-cache", read-only the working folder), so a
// program that names none writes only there. The writable folders are created.
Folders ResolveFolders(const FolderOverrides& given = {});

}  // namespace chess::platform
