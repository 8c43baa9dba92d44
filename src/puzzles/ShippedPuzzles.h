#pragma once

#include <filesystem>

#include "persistence/AppConfig.h"

namespace chess {

// The batch mined by our own tools and shipped in the read-only data folder.
std::filesystem::path ShippedPuzzlesFile();

// With no service key every download is refused, so a new player would never see a puzzle: at
// the first start without a key the shipped batch is stored as batch 1. With a key, or once any
// batch is stored, nothing happens. False when the shipped file was needed but is missing or
// unusable.
bool StoreShippedPuzzlesIfNeeded(const AppConfig& config);

}  // namespace chess
