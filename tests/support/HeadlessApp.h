#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/App.h"
#include "support/TestFolder.h"

namespace chess::testing {

// A headless app on a test folder: virtual clock, no sound, no log file.
inline std::unique_ptr<platform::App> StartHeadlessApp(const TestFolder& folder,
                                                       std::uint64_t seed) {
    platform::AppConfig config;
    config.headless = true;
    config.audio = false;
    config.seed = seed;
    config.logFileName.clear();
    config.folders.privateData = folder.Path();
    config.folders.cache = folder.Cache();
    return std::make_unique<platform::App>(config);
}

}  // namespace chess::testing
