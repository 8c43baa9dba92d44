#pragma once

#include <filesystem>

#include "persistence/AppConfig.h"

namespace chess {

// The batch mined by our own tools and shipped in the read-only data folder.
std::filesystem::path ShippedPuzzlesFile();

// With no service key every download is refused, so a new player would never see a puzzle: at
// the first start without a key (or when no stored batch can be played any more) the shipped
// batch is stored as batch 1. With a key, or while a stored batch can be played, nothing happens.
// False when the shipped file was needed but is missing or unusable.
bool StoreShippedPuzzlesIfNeeded(const AppConfig& config);

// Stores the shipped batch as batch 1 and starts it at its first puzzle: for a player with no
// stored batch that can be played. False when the shipped file is missing or unusable.
bool StoreShippedPuzzles();

}  // namespace chess
