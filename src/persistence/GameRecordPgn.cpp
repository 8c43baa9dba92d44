/*
 * Turns a stored game into PGN text, and PGN text into a row for the game history. Both directions
 * walk the moves oldest first and keep two running clocks in milliseconds, picked by the parity of
 * the move index, so the side that moves first uses slot 0. Writing rebuilds the clocks from the
 * time spent on each move; reading takes the time spent from the clocks, which is the inverse sum.
 * An import hands back either a filled record or an error text.
 */
#include "persistence/GameRecordPgn.h"

#include <algorithm>
#include <charconv>

#include "persistence/GameRecordEncoding.h"
#include "persistence/LocalDateTime.h"
#include "persistence/ReplayMoves.h"
#include "rules/GameOutcome.h"
#include "rules/Pgn.h"
#include "rules/Position.h"

namespace chess {
namespace {

// Characters of each player's name in an imported game's title.
constexpr std::size_t NAME_LIMIT = 60;

// "2026-12-30 10:00:00" -> "2026.12.30".
std::string PgnDate(std::string_view startDate) {
    // PGN writes an unknown date with question marks, so a start date that does not parse still
    // gives a well-formed tag.
    if (!ParseLocalDateTime(startDate)) return "????.??.??";
    std::string date(DatePart(startDate));
    for (char& c : date) c = c == '-' ? '.' : c;
    return date;
}

// The space goes in only between two non-empty parts, so a move with neither gets an empty
// comment.
std::string Comment(const std::string& clock, const std::string& eval) {
    return clock.empty() ? eval : (eval.empty() ? clock : clock + " " + eval);
}

// The whole text must be one non-negative number that fits 32 bits: "300" gives 300, while "",
// "-", "300s" and "-5" give nothing.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The time each move took, from the clocks after the moves: the time left before the move, plus
// the increment, minus the time left after it. Empty unless the game had a time control and
// every move its clock.
std::string TimeUsageFromClocks(const PgnGame& game, const TimeControl& timeControl) {
    if (timeControl.initialTime <= 0) return {};
    std::int64_t left[2] = {timeControl.initialTime * 1000ll, timeControl.initialTime * 1000ll};
    std::vector<float> used;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const auto clock = i < game.comments.size() ? ReadPgnClock(game.comments[i]) : std::nullopt;
        // One move without a clock drops the times of the whole game, since that side's next
        // difference would have no starting point.
        if (!clock) return {};
        // With 300+5 and a first clock of 298000 ms, 300000 + 5000 - 298000 = 7000 ms were spent.
        const std::int64_t spent = left[i % 2] + timeControl.timeIncrement * 1000ll - *clock;
        // A clock that rose by more than the increment would give a negative time, so it counts as
        // 0.
        used.push_back(static_cast<float>(std::max<std::int64_t>(0, spent)));
        left[i % 2] = *clock;
    }
    return WriteTimeUsage(used);
}

}  // namespace

std::string GameDataToPgn(const ChessGameData& game, std::string_view whiteName,
                          std::string_view blackName,
                          std::span<const PositionEvaluation> evaluations) {
    PgnGame pgn;
    const bool hasClock = game.initialTime > 0 && !game.timeUsage.empty();
    pgn.tags = {
        {"Event", "Casual game"},
        {"Site", "?"},
        {"Date", PgnDate(game.startDate)},
        {"Round", "-"},
        {"White", std::string(whiteName)},
        {"Black", std::string(blackName)},
        {"TimeControl", hasClock ? WriteTimeControl(game.initialTime, game.timeIncrement) : "-"}};
    const GameOutcome outcome = ReadOutcome({game.gameResult, game.gameResultCode});
    if (!game.gameResultCode.empty()) {
        pgn.tags.emplace_back("Termination", outcome.reason == GameOutcome::Reason::OutOfTime
                                                 ? "time forfeit"
                                                 : "normal");
    }
    // A damaged row is written up to its first impossible move, as the review shows it, and as
    // a game whose end is unknown.
    pgn.moves = ReadLegalMoves(game.moves);
    // Fewer legal moves than stored ones means the replay stopped early; the stored result no
    // longer fits the last move written, so "*" replaces it.
    const bool cut = pgn.moves.size() < ReadMoves(game.moves).size();
    pgn.result = cut ? std::string("*") : std::string(outcome.Result());

    // There is one entry for each move written, filled up with 0 where none was stored, so used[i]
    // below stays in range.
    const std::vector<std::int32_t> used =
        PairTimeUsageWithMoves(ReadTimeUsage(game.timeUsage), pgn.moves.size());
    std::int64_t left[2] = {game.initialTime * 1000ll, game.initialTime * 1000ll};
    for (std::size_t i = 0; i < pgn.moves.size(); ++i) {
        std::string clock;
        if (hasClock) {
            // The inverse of the import: 300+5 with 7000 ms used on the first move leaves 300000 +
            // 5000 - 7000 = 298000 ms.
            left[i % 2] += game.timeIncrement * 1000ll - used[i];
            clock = PgnClockComment(left[i % 2]);
        }
        std::string eval;
        // Entry 0 belongs to the position before the first move, so move i is judged by entry i +
        // 1. A short or empty list leaves the later moves without a figure.
        if (i + 1 < evaluations.size()) {
            const PositionEvaluation& after = evaluations[i + 1];
            // No figure once the game is over by mate: the move says it.
            if (!after.IsMate())
                eval = PgnEvalComment(after.score);
            else if (after.MateInMoves() != 0)
                eval = PgnMateComment(after.MateInMoves());
        }
        // Pushed even when empty, because comments are matched to moves by index.
        pgn.comments.push_back(Comment(clock, eval));
    }
    return WritePgn(pgn);
}

PgnImport GameRecordFromPgn(std::string_view text, std::int32_t playerID) {
    PgnImport out;
    PgnReadResult read = ReadPgn(text);
    if (!read.game) {
        out.error = read.error;
        return out;
    }
    const PgnGame& game = *read.game;
    PlayerDb::GameRecord r;
    r.playerID = playerID;
    r.moves = WriteMoves(game.moves);
    r.AIStrength = std::string(IMPORTED_GAME_STRENGTH);
    r.isHumanWhite = WriteFlag(true);
    r.isHumanVsHuman = WriteFlag(true);
    // The title is shown in lists and messages: plain text of a length a row can hold.
    const std::string white = PgnTextToShow(game.Tag("White").value_or("?"), NAME_LIMIT);
    const std::string black = PgnTextToShow(game.Tag("Black").value_or("?"), NAME_LIMIT);
    r.gameTitle = white + " - " + black;
    r.endDate = LocalDateTimeNow();
    r.startDate = r.endDate;
    if (const auto date = game.Tag("Date")) {
        std::string stored = *date + " 00:00:00";
        for (std::size_t i = 0; i < 10 && i < stored.size(); ++i)
            stored[i] = stored[i] == '.' ? '-' : stored[i];
        if (ParseLocalDateTime(stored)) r.startDate = stored;
    }
    TimeControl timeControl;
    if (const auto tag = game.Tag("TimeControl")) {
        const std::size_t plus = tag->find('+');
        // Without a plus, substr takes the whole text, so "300" reads as 300 with increment 0. A
        // text such as "-" or "40/7200" fails here and leaves the control at 0+0.
        const auto initial = Number(std::string_view(*tag).substr(0, plus));
        const auto increment = plus == std::string::npos
                                   ? std::optional<std::int32_t>(0)
                                   : Number(std::string_view(*tag).substr(plus + 1));
        if (initial && increment) timeControl = {*initial, *increment};
    }
    r.timeControll = WriteTimeControl(timeControl.initialTime, timeControl.timeIncrement);
    r.timeUsage = TimeUsageFromClocks(game, timeControl);

    // The ending: what the final position shows, else what the result and Termination tag say.
    Position position;
    for (const std::uint16_t move : game.moves) position.MakeMove(move);
    GameOutcome outcome = JudgeOutcome(position);
    if (!outcome.IsOver()) {
        outcome = OutcomeFromResult(game.result, "");
        // An outcome without a winner keeps the reason that OutcomeFromResult gave it.
        if (outcome.winner != GameOutcome::Winner::None) {
            // The search is case-sensitive: "time forfeit", as the export writes it, gives
            // OutOfTime, while "normal" or a missing tag gives Surrender.
            const std::string termination = game.Tag("Termination").value_or("");
            outcome.reason = termination.find("time") != std::string::npos
                                 ? GameOutcome::Reason::OutOfTime
                                 : GameOutcome::Reason::Surrender;
        }
    }
    r.gameResult = outcome.IsOver() ? WriteGameResult(outcome.Result(), outcome.ReasonCode())
                                    : WriteGameResult(game.result, "");
    r.isValid = true;
    out.record = std::move(r);
    return out;
}

}  // namespace chess
