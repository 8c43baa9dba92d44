#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/PlayerDb.h"

namespace chess {

// The time already used on the running turn when a game went to the background, kept in the
// settings store beside its saved-games row, so the row stays as every version reads it. It
// counts only for the very row it was written with: a row saved again or replaced ignores it.

// Records `usedMilliseconds` for the stored `row`.
void StorePausedTurn(const PlayerDb::SavedGameRecord& row, float usedMilliseconds);
void ClearPausedTurn(std::int32_t playerID, std::string_view gameTitle);
// Milliseconds already used on the running turn of `row`; 0 without an entry made for it.
float PausedTurnTime(const PlayerDb::SavedGameRecord& row);

}  // namespace chess
