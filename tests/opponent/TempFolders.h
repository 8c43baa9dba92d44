#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "rules/AppFolders.h"

namespace chess {

// Points the app folders at a fresh temporary tree for one test and restores them afterwards.
struct TempFolders {
    explicit TempFolders(const std::string& name) : previous(GetAppFolders()) {
        std::random_device device;
        root = std::filesystem::temp_directory_path() /
               ("chess-opponent-" + name + "-" + std::to_string(device()));
        readOnly = root / "data";
        std::filesystem::create_directories(readOnly / "Opening");
        std::filesystem::create_directories(root / "private");
        // The third path is only named, not created, unlike the other two.
        SetAppFolders(AppFolders{root / "private", readOnly, root / "cache"});
    }
    ~TempFolders() {
        SetAppFolders(previous);
        // With an error code, remove_all reports failure there instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    AppFolders previous;
    std::filesystem::path root;
    std::filesystem::path readOnly;
};

// The whole content of a file ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace chess
