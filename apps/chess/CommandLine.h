#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace chess {

// What the game was asked to do on its command line.
struct CommandLine {
    bool headless = false;
    bool gallery = false;
    bool help = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> readOnlyDir;
    std::optional<std::filesystem::path> cacheDir;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<int> frames;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> scene;
    int windowWidth = 540;
    int windowHeight = 960;
    bool software = false;
    bool mute = false;
    std::string error;  // set when the arguments cannot be used
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();

}  // namespace chess
