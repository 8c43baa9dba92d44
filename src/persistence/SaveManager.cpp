/*
 * Exposes four integers of the settings store as pairs of overloads: without an argument the
 * function reads, with one it writes. No value is kept here, so each call goes to the store.
 */
#include "persistence/SaveManager.h"

#include <algorithm>
#include <limits>

#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

// The store returns 64-bit integers, so out-of-range values are pinned to the nearest 32-bit
// limit: 3000000000 reads as 2147483647, where a plain narrowing would wrap to -1294967296. The
// default applies no clamping of its own, since it already fits.
std::int32_t Read(std::string_view key, std::int32_t defaultValue) {
    const std::int64_t value = GetSettingsStore().GetInt(key, defaultValue);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void Write(std::string_view key, std::int32_t value) { GetSettingsStore().SetInt(key, value); }

}  // namespace

std::int32_t SaveManager::THEME_TYPE() { return Read(StoredKeys::THEME_TYPE, 0); }
void SaveManager::THEME_TYPE(std::int32_t value) { Write(StoredKeys::THEME_TYPE, value); }
std::int32_t SaveManager::GEMS() { return Read(StoredKeys::GEMS, StoredKeys::DEFAULT_GEMS); }
void SaveManager::GEMS(std::int32_t value) { Write(StoredKeys::GEMS, value); }
std::int32_t SaveManager::COUNTER_PUZZLE() { return Read(StoredKeys::COUNTER_PUZZLE, 0); }
void SaveManager::COUNTER_PUZZLE(std::int32_t value) { Write(StoredKeys::COUNTER_PUZZLE, value); }
std::int32_t SaveManager::INDEX_PUZZLE() { return Read(StoredKeys::INDEX_PUZZLE, 0); }
void SaveManager::INDEX_PUZZLE(std::int32_t value) { Write(StoredKeys::INDEX_PUZZLE, value); }

}  // namespace chess
