/*
 * Settles where the app keeps its files: each folder is the caller's choice or a default, and the
 * two writable ones are created before the set is returned.
 */
#include "platform/Folders.h"

#include <system_error>

#include "platform/Log.h"

namespace chess::platform {
namespace {

std::filesystem::path Temporary(const char* name) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // With no usable temporary directory the defaults go under /tmp.
    return (error ? std::filesystem::path("/tmp") : base) / name;
}

// A failure is logged but not passed on, so a returned path may not exist.
void Create(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log("Cannot create folder " + folder.string() + ": " + error.message());
}

}  // namespace

Folders ResolveFolders(const FolderOverrides& given) {
    Folders folders;
    folders.privateData = given.privateData.value_or(Temporary("app-data"));
    folders.readOnlyData = given.readOnlyData.value_or(".");
    folders.cache = given.cache.value_or(Temporary("app-cache"));
    Create(folders.privateData);
    Create(folders.cache);
    return folders;
}

}  // namespace chess::platform
