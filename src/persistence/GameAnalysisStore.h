#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rules/GameAnalysis.h"

namespace chess {

class SqlConnection;

// The engine analyses of archived games, in the players database's table GameAnalysis (one row
// per game, keyed by GameRecords.gameID), created on first use so that older databases simply
// gain it. A row remembers the moves text it was computed for and a checksum: a stored analysis
// that is damaged, or that belongs to other moves (an id handed out again after a delete), is
// never returned, so the caller computes it again. SQLite errors reach the caller as SqlError.
class GameAnalysisStore {
public:
    struct Stored {
        // One evaluation per position of the game, or nothing.
        std::optional<std::vector<PositionEvaluation>> evaluations;
        // A row for this game was there but could not be trusted (to be computed again).
        bool damaged = false;
    };
    // The analysis of the game whose stored moves text is `moves`.
    static Stored Read(SqlConnection& connection, std::int32_t gameID, std::string_view moves);
    // Stores (or replaces) the analysis of the game.
    static void Write(SqlConnection& connection, std::int32_t gameID, std::string_view moves,
                      std::span<const PositionEvaluation> evaluations);
    // The id of the newest archived game with these texts (the carried game data has no id),
    // or nothing.
    static std::optional<std::int32_t> FindGameID(SqlConnection& connection, std::string_view moves,
                                                  std::string_view startDate,
                                                  std::string_view gameTitle);
};

}  // namespace chess
