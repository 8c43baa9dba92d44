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
    // The picture of a headless run; --shape sets it with the window.
    int headlessWidth = 1080;
    int headlessHeight = 1920;
    int safeAreaTop = 0;  // pixels of the picture kept clear at the top
    bool software = false;
    bool mute = false;
    std::string error;  // set when the arguments cannot be used
};

// The phone shapes a window can take: the name, the window and the headless picture.
struct ScreenShape {
    const char* name;
    int windowWidth, windowHeight;
    int pictureWidth, pictureHeight;
};
const std::vector<ScreenShape>& ScreenShapes();

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();

}  // namespace chess
