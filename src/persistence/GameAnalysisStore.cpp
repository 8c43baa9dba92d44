/*
 * Keeps engine analyses in SQLite as text and hands one back only after checking it. Write stores
 * the encoded evaluations beside the moves text and a checksum. Read compares the moves text, then
 * the checksum, then decodes the evaluations and replays the game against them. Other moves count
 * as no analysis, while a failure in the later steps is reported as damaged. Both run the schema
 * statement first, so neither depends on an earlier call of the other.
 */
#include "persistence/GameAnalysisStore.h"

#include <charconv>
#include <cstdio>

#include "persistence/GameRecordEncoding.h"
#include "persistence/SqlConnection.h"
#include "rules/DevLog.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS GameAnalysis (gameID INTEGER PRIMARY KEY, moves TEXT, "
    "evaluations TEXT, checksum TEXT);";

// FNV-1a, 64 bits, as 16 hex digits: enough to notice a damaged text.
std::string Checksum(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The cast stops bytes from 0x80 up being sign-extended where char is signed, which would
        // change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the closing null.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// "score,bestMove" per position, joined by ";".
std::string Encode(std::span<const PositionEvaluation> evaluations) {
    std::string text;
    for (const PositionEvaluation& e : evaluations) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.score) + "," + std::to_string(e.bestMove);
    }
    return text;
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads "31,796;-12,0" as two evaluations; one bad piece discards them all. An empty text gives an
// empty list rather than nothing, and FitsTheGame then refuses it, since even a game without moves
// has one position.
std::optional<std::vector<PositionEvaluation>> Decode(std::string_view text) {
    std::vector<PositionEvaluation> out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        const std::size_t comma = piece.find(',');
        PositionEvaluation e;
        if (comma == std::string_view::npos || !ReadNumber(piece.substr(0, comma), e.score) ||
            !ReadNumber(piece.substr(comma + 1), e.bestMove))
            return std::nullopt;
        out.push_back(e);
        // For the last piece, end is already the text's size, and remove_prefix must not go beyond
        // that.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

// One evaluation per position, each engine move legal where it stands and none where the game
// is over.
bool FitsTheGame(const std::vector<PositionEvaluation>& evaluations,
                 const std::vector<std::uint16_t>& moves) {
    // A game of 40 moves has 41 positions, counting the one after the last move.
    if (evaluations.size() != moves.size() + 1) return false;
    Position position;
    MoveGenerator generator;
    for (std::size_t i = 0; i < evaluations.size(); ++i) {
        const MoveList legal = generator.GenerateLegalMoves(position, position.ColorToMove());
        const std::uint16_t best = evaluations[i].bestMove;
        // 0 stands for no best move and passes in any position. In mate or stalemate the legal
        // list is empty, so any other value fails.
        if (best != 0 && !legal.Contains(best)) return false;
        if (i == moves.size()) break;
        // Checked before MakeMove, so the replay does not go on from an impossible position.
        if (!legal.Contains(moves[i])) return false;
        position.MakeMove(moves[i]);
    }
    return true;
}

}  // namespace

GameAnalysisStore::Stored GameAnalysisStore::Read(SqlConnection& connection, std::int32_t gameID,
                                                  std::string_view moves) {
    // Without the table the Prepare below would fail; with it, an older database simply has no
    // row.
    connection.Execute(kSchema);
    SqlStatement row = connection.Prepare(
        "SELECT moves, evaluations, checksum FROM GameAnalysis WHERE gameID = ?1;");
    row.BindAll(gameID);
    if (!row.Step()) return {};
    if (row.Text("moves") != moves) return {};  // another game under a reused id
    const std::string text = row.Text("evaluations");
    std::optional<std::vector<PositionEvaluation>> evaluations;
    // Decoding is tried only on an intact text; otherwise evaluations stays empty and the next
    // test reports the damage.
    if (row.Text("checksum") == Checksum(text)) evaluations = Decode(text);
    if (!evaluations || !FitsTheGame(*evaluations, ReadMoves(moves))) {
        DevLog("stored analysis of game " + std::to_string(gameID) + " is damaged; ignored");
        return {std::nullopt, true};
    }
    return {std::move(evaluations), false};
}

void GameAnalysisStore::Write(SqlConnection& connection, std::int32_t gameID,
                              std::string_view moves,
                              std::span<const PositionEvaluation> evaluations) {
    connection.Execute(kSchema);
    const std::string text = Encode(evaluations);
    // gameID is the primary key, so an earlier row for the game is replaced instead of a second
    // one being added.
    SqlStatement statement = connection.Prepare(
        "INSERT OR REPLACE INTO GameAnalysis (gameID, moves, evaluations, checksum) "
        "VALUES (?1, ?2, ?3, ?4);");
    statement.BindAll(gameID, moves, text, Checksum(text));
    statement.Run();
}

// Several games may share all three texts, in which case the highest id wins. Nothing is created
// here: GameRecords must already exist.
std::optional<std::int32_t> GameAnalysisStore::FindGameID(SqlConnection& connection,
                                                          std::string_view moves,
                                                          std::string_view startDate,
                                                          std::string_view gameTitle) {
    SqlStatement row = connection.Prepare(
        "SELECT gameID FROM GameRecords WHERE moves = ?1 AND startDate = ?2 AND gameTitle = ?3 "
        "ORDER BY gameID DESC LIMIT 1;");
    row.BindAll(moves, startDate, gameTitle);
    if (!row.Step()) return std::nullopt;
    return row.Int32("gameID");
}

}  // namespace chess
