/*
 * Converts the fields of a stored game to and from the texts of its record. Lists and pairs are
 * joined with ':' or '+', and reading goes through Split and then, for numbers, ParseWhole.
 * Damaged text does not make a read fail: a bad number or flag becomes a default such as 0 or
 * False, and a bad move ends the move list. The two lists run in opposite directions, moves from
 * last to first and times from first to last.
 */
#include "persistence/GameRecordEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "rules/DevLog.h"

namespace chess {
namespace {

// Splits at every `separator`, keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // There is at least one piece, since an empty text gives one empty piece; callers rely on this
    // when they use pieces[0] unchecked.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // At the last piece end is npos, and substr cuts the oversized count down to what is left.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The whole piece as a decimal number of type T, or false.
template <typename T>
bool ParseWhole(std::string_view piece, T& value) {
    if (piece.empty()) return false;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return error == std::errc() && end == piece.data() + piece.size();
}

template <typename T>
void AppendNumber(std::string& text, T value) {
    // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error is not checked.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Folds only A to Z, whatever the locale. The lengths are compared too, so "tru" does not equal
// "true".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) ==
               (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

// The whole text is passed only for the log line.
std::int32_t ReadTimeControlPiece(std::string_view piece, std::string_view whole) {
    std::int32_t value = 0;
    if (!ParseWhole(piece, value)) {
        DevLog("bad time control \"" + std::string(whole) + "\": reading 0 for \"" +
               std::string(piece) + "\"");
        return 0;
    }
    return value;
}

}  // namespace

std::string WriteMoves(std::span<const std::uint16_t> playedMoves) {
    std::string text;
    // Room for five digits (the largest move is 65535) and a colon per move.
    text.reserve(playedMoves.size() * 6);
    for (auto move = playedMoves.rbegin(); move != playedMoves.rend(); ++move) {
        if (!text.empty()) text += ':';
        AppendNumber(text, *move);
    }
    return text;
}

// Walks the pieces backwards to restore playing order: "3364:796" gives 796, then 3364. A number
// above 65535 counts as damaged, and an empty text gives no moves.
std::vector<std::uint16_t> ReadMoves(std::string_view moves) {
    const std::vector<std::string_view> pieces = Split(moves, ':');
    std::vector<std::uint16_t> played;
    played.reserve(pieces.size());
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (piece->empty()) continue;
        std::uint16_t move = 0;
        if (!ParseWhole(*piece, move)) {
            // Replaying past a damaged move would give nonsense; the moves before it still hold.
            DevLog("bad move \"" + std::string(*piece) + "\" in a stored move list; keeping the " +
                   std::to_string(played.size()) + " moves before it");
            break;
        }
        played.push_back(move);
    }
    return played;
}

// Entries are rounded to the nearest millisecond, 1500.6 becoming "1501". NaN and infinity are
// written as 0, because llround has no usable result for them.
std::string WriteTimeUsage(std::span<const float> timeTakenPerMove) {
    std::string text;
    text.reserve(timeTakenPerMove.size() * 6);
    bool first = true;
    for (const float entry : timeTakenPerMove) {
        if (!first) text += ':';
        first = false;
        // Whole milliseconds in plain digits: a move of several hours must never come out in
        // exponent form.
        const long long milliseconds = std::isfinite(entry) ? std::llround(entry) : 0;
        AppendNumber(text, milliseconds);
    }
    return text;
}

std::vector<std::int32_t> ReadTimeUsage(std::string_view timeUsage) {
    std::vector<std::int32_t> entries;
    for (const std::string_view piece : Split(timeUsage, ':')) {
        if (piece.empty()) continue;
        long long value = 0;
        if (!ParseWhole(piece, value)) {
            // An over-long digit run still counts as a (very long) time.
            const bool digitsOnly = piece.find_first_not_of("0123456789") == std::string_view::npos;
            // Reached when the number does not fit 64 bits or the piece is no number: twenty nines
            // become 2147483647, "12x" becomes 0.
            value = digitsOnly ? std::numeric_limits<std::int32_t>::max() : 0;
            if (!digitsOnly) {
                DevLog("bad time entry \"" + std::string(piece) +
                       "\" in a stored time list; reading 0");
            }
        }
        // Catches values that fit 64 bits but not 32, such as 3000000000, before the narrowing
        // cast.
        value = std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
        entries.push_back(static_cast<std::int32_t>(value));
    }
    return entries;
}

// Lines the two lists up at their ends. Entries 5, 7 for three moves give 0, 5, 7; entries 1, 2, 3
// for two moves give 2, 3.
std::vector<std::int32_t> PairTimeUsageWithMoves(std::span<const std::int32_t> entries,
                                                 std::size_t moveCount) {
    std::vector<std::int32_t> times(moveCount, 0);
    const std::size_t paired = std::min(moveCount, entries.size());
    std::copy(entries.end() - static_cast<std::ptrdiff_t>(paired), entries.end(),
              times.end() - static_cast<std::ptrdiff_t>(paired));
    return times;
}

std::string WriteTimeControl(std::int32_t initialTime, std::int32_t timeIncrement) {
    std::string text;
    AppendNumber(text, initialTime);
    text += '+';
    AppendNumber(text, timeIncrement);
    return text;
}

// "600+5" gives 600 and 5. Without a '+' the increment is read from an empty piece, which logs a
// line and gives 0; pieces after the second are ignored.
TimeControl ReadTimeControl(std::string_view timeControll) {
    const std::vector<std::string_view> pieces = Split(timeControll, '+');
    TimeControl control;
    control.initialTime = ReadTimeControlPiece(pieces[0], timeControll);
    control.timeIncrement =
        ReadTimeControlPiece(pieces.size() > 1 ? pieces[1] : std::string_view(), timeControll);
    return control;
}

// Whole minutes, then the increment: 600 and 5 give "10|5". The division drops odd seconds, so 90
// shows as 1.
std::string TimeControlListText(const TimeControl& timeControl) {
    return std::to_string(timeControl.initialTime / 60) + "|" +
           std::to_string(timeControl.timeIncrement);
}

std::string WriteFlag(bool flag) { return flag ? "True" : "False"; }

// Only "true", in any case, reads as set. An empty text is logged like any other unknown word.
bool ReadFlag(std::string_view flag) {
    if (EqualsIgnoringCase(flag, "true")) return true;
    if (!EqualsIgnoringCase(flag, "false")) {
        DevLog("bad flag \"" + std::string(flag) + "\" in a stored game; reading False");
    }
    return false;
}

std::string WriteGameResult(std::string_view gameResult, std::string_view gameResultCode) {
    std::string text(gameResult);
    text += ':';
    text += gameResultCode;
    return text;
}

// Splits at ':', so a code that held one itself would come back cut short. A text without ':'
// leaves the code empty.
GameResultText ReadGameResult(std::string_view stored) {
    const std::vector<std::string_view> pieces = Split(stored, ':');
    GameResultText result;
    result.gameResult = std::string(pieces[0]);
    if (pieces.size() > 1) result.gameResultCode = std::string(pieces[1]);
    return result;
}

// A game still running gives two empty texts.
GameResultText WriteOutcome(const GameOutcome& outcome) {
    if (!outcome.IsOver()) return {};
    return {std::string(outcome.Result()), std::string(outcome.ReasonCode())};
}

GameOutcome ReadOutcome(const GameResultText& fields) {
    return OutcomeFromResult(fields.gameResult, fields.gameResultCode);
}

}  // namespace chess
