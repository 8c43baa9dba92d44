/*
 * Turns the stored texts of a saved game into what the preview shows: a board, a name and two
 * clocks. The moves are replayed to reach the final position, and the clocks are recomputed from
 * the time entries instead of being read from a stored value. Selecting a game and clearing the
 * selection end in the same two calls, so each replaces everything the other showed.
 */
#include "menus/StoredGamePreview.h"

#include "opponent/StrengthTable.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/ReplayMoves.h"
#include "rules/FEN.h"
#include "rules/Position.h"
#include "table/GameDataDisplay.h"

namespace chess {

namespace {

constexpr const char* START_PLACEMENT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
constexpr float DEFAULT_CLOCK_MS = 600000.0f;

void ShowNameAndClocks(ListWithPreview& layout, const std::string& name, PreviewClocks clocks) {
    // The name field stands for all three texts: a layout that sets it must set both clocks too,
    // and one without it shows only the board.
    if (layout.previewAiName == nullptr) return;
    layout.previewAiName->text = name;
    layout.previewWhiteClock->text = "White " + GameDataDisplay::FormatTime(clocks.white);
    layout.previewBlackClock->text = "Black " + GameDataDisplay::FormatTime(clocks.black);
}

}  // namespace

PreviewClocks ClocksOfStoredGame(const std::string& timeUsage, const std::string& timeControll) {
    const TimeControl control = ReadTimeControl(timeControll);
    PreviewClocks clocks{static_cast<float>(control.initialTime) * 1000.0f,
                         static_cast<float>(control.initialTime) * 1000.0f};
    const float increment = static_cast<float>(control.timeIncrement) * 1000.0f;
    const std::vector<std::int32_t> entries = ReadTimeUsage(timeUsage);
    for (size_t n = 0; n < entries.size(); ++n) {
        float& clock = n % 2 == 0 ? clocks.white : clocks.black;
        // Entries are in milliseconds, and the increment is given back for each one. With 600 s +
        // 5 s and entries 12000 and 3000, White has 600000 - 7000 = 593000 and Black 600000 + 2000
        // = 602000. Nothing is clamped, so large entries can take a clock below zero.
        clock -= static_cast<float>(entries[n]) - increment;
    }
    return clocks;
}

void PreviewStoredGame(ListWithPreview& layout, const StoredGame& game) {
    Position position;
    for (std::uint16_t move : ReadLegalMoves(game.moves)) position.MakeMove(move);
    // Only the piece placement part of the FEN is handed on; side to move and castling rights play
    // no part in the preview.
    layout.ShowPreview(FEN(position.GetFEN()).piecePlacment, ReadFlag(game.isHumanWhite), true);
    ShowNameAndClocks(layout, StrengthNameForGame(game.AIStrength),
                      ClocksOfStoredGame(game.timeUsage, game.timeControll));
}

void ResetStoredGamePreview(ListWithPreview& layout) {
    layout.ShowPreview(START_PLACEMENT, true, true);
    ShowNameAndClocks(layout, "AI", {DEFAULT_CLOCK_MS, DEFAULT_CLOCK_MS});
}

}  // namespace chess
