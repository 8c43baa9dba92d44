#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "persistence/ChessGameDataManager.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/VibrationManager.h"
#include "platform/App.h"
#include "rewards/GemsManager.h"
#include "support/TestFolder.h"

namespace chess::testing {

// The holders that keep stored values for the whole run (gems, the preference switches) read
// them again, and the carried game data starts empty: as at the start of the game.
inline void ReloadStoredHolders() {
    GemsManager::Instance().Reload();
    CoordinatesManager::Instance().Reload();
    HighlightLastMoveManager::Instance().Reload();
    LegalMovesManager::Instance().Reload();
    VibrationManager::Instance().Reload();
    SoundSettingsManager::Instance().Reload();
    ChessGameDataManager::Instance().ClearData();
}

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
