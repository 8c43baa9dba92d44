#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "persistence/ChessGameData.h"
#include "persistence/PlayerDb.h"
#include "rules/GameAnalysis.h"

namespace chess {

// A stored game as standard PGN: the seven-tag roster (the players' names as the caller gives
// them), TimeControl and Termination, the moves in standard algebraic notation, a [%clk h:mm:ss]
// comment after each move when the game had a clock (the time left, rebuilt from the stored time
// usage and the increment) and an [%eval ...] comment after each move that has an analysis
// (evaluations: one per position, as the analysis gives them; empty for none).
std::string GameDataToPgn(const ChessGameData& game, std::string_view whiteName,
                          std::string_view blackName,
                          std::span<const PositionEvaluation> evaluations);

// A PGN game as a row for the game history: a game between two people on this device (nobody
// here played the computer) from the first profile's point of view as White, titled after its
// players, dated by its Date tag when that is a real date (else now), with its TimeControl when
// that reads "seconds+increment" and its ending as far as the final position or the Termination
// tag tell it. Nothing is stored here.
struct PgnImport {
    std::optional<PlayerDb::GameRecord> record;
    std::string error;  // for the player, naming the first bad token; empty on success
};
PgnImport GameRecordFromPgn(std::string_view text, std::int32_t playerID);

}  // namespace chess
