/*
 * Turns stored game records into the short texts shown in lists, and fills the list rows with
 * them. The free functions decode single columns such as the result, the moves, the date and the
 * strength code. An ongoing game's row gets its texts in the constructor, while a finished game's
 * row is built blank and needs Fill or FillForHistory, which both pass the result to SetResult for
 * the chip's text and colour.
 */
#include "menus/GameListItems.h"

#include <algorithm>

#include "opponent/StrengthTable.h"
#include "persistence/GameRecordEncoding.h"

namespace chess {

using namespace platform;

std::string ResultListText(const std::string& storedResult) {
    return std::string(ReadOutcome(ReadGameResult(storedResult)).WinnerText());
}

std::string WithoutAi(std::string text) {
    // The search restarts from the beginning because an erasure can join a new match: "AAII"
    // becomes "AI" and then an empty string.
    for (size_t at = text.find("AI"); at != std::string::npos; at = text.find("AI"))
        text.erase(at, 2);
    return text;
}

int StoredMoveCount(const std::string& moves) {
    // Moves are separated by colons, so there is one more move than colons: "a:b:c" gives 3. Empty
    // text has no colon either and would count as one move without its own case.
    return moves.empty() ? 0 : static_cast<int>(std::count(moves.begin(), moves.end(), ':')) + 1;
}

// Rounds up, so a lone last move by White counts as a full one: 5 stored moves give 3.
int StoredFullMoveCount(const std::string& moves) { return (StoredMoveCount(moves) + 1) / 2; }

// Without a space, find returns npos and the whole text is kept.
std::string DatePart(const std::string& dateTime) { return dateTime.substr(0, dateTime.find(' ')); }

std::string OpponentName(const std::string& strength, const std::string& title) {
    if (strength == FRIEND_GAME_STRENGTH) return "Friend";
    if (strength == IMPORTED_GAME_STRENGTH) {
        // Imported games are titled "White - Black".
        std::string players = title;
        // Only the first spaced hyphen is replaced, so a hyphen inside a name stays: "A-B - C"
        // keeps its first one.
        if (const size_t at = players.find(" - "); at != std::string::npos)
            players.replace(at, 3, " \u2013 ");
        return "Imported: " + players;
    }
    const StrengthLevel* level = FindStrength(strength);
    // An unknown code still names an opponent here, whereas AiStrengthInfo reports it as
    // "unknown".
    return level != nullptr ? std::string(level->name) : "Computer";
}

std::string AiStrengthInfo(const std::string& strength) {
    if (strength == FRIEND_GAME_STRENGTH) return "none (friend)";
    if (strength == IMPORTED_GAME_STRENGTH) return "none (imported)";
    const StrengthLevel* level = FindStrength(strength);
    return level != nullptr ? std::string(level->name) : "unknown";
}

std::string ListOpponentName(const std::string& strength) {
    if (strength == FRIEND_GAME_STRENGTH) return "Friend";
    if (strength == IMPORTED_GAME_STRENGTH) return "Imported";
    return StrengthNameForLists(strength);
}

OnGoingGameItem::OnGoingGameItem(App& app, std::string nodeName, float width,
                                 const PlayerDb::SavedGameRecord& row)
    : ListItem(app, std::move(nodeName), width) {
    gameNameText = AddLabel(name + " Name", row.gameTitle, 28.0f, 380.0f, 34.0f);
    gameNameText->style = FontStyle::Bold;
    aiNameText = AddLabel(name + " AI", ListOpponentName(row.AIStrength), 420.0f, 200.0f, 30.0f,
                          palette::TEXT_SECONDARY);
    timeControllText =
        AddLabel(name + " Time", TimeControlListText(ReadTimeControl(row.timeControll)), 630.0f,
                 120.0f, 30.0f);
    startDateText = AddLabel(name + " Date", DatePart(row.startDate), 770.0f, 220.0f, 28.0f,
                             palette::TEXT_SECONDARY);
}

FinishedGameItem::FinishedGameItem(App& app, std::string nodeName, float width)
    : ListItem(app, std::move(nodeName), width) {
    gameNameText = AddLabel(name + " Name", "", 28.0f, 220.0f, 34.0f);
    gameNameText->style = FontStyle::Bold;
    resultChip = Add<Quad>(name + " Chip", Vec2{160.0f, 52.0f}, palette::BORDER);
    resultChip->cornerRadius = 26.0f;
    // Positions count from the row's middle: subtracting half the width moves to its left edge,
    // and 80 is half the chip, whose left side thus lies 255 into the row.
    resultChip->position = {255.0f + 80.0f - width / 2, 0.0f};
    gameResultText = resultChip->Add<Text>(name + " Result", "", 26.0f, palette::TEXT);
    gameResultText->style = FontStyle::Bold;
    aiNameText = AddLabel(name + " AI", "", 435.0f, 165.0f, 30.0f, palette::TEXT_SECONDARY);
    timeControllText = AddLabel(name + " Time", "", 605.0f, 100.0f, 30.0f);
    endDateText = AddLabel(name + " Date", "", 715.0f, 275.0f, 24.0f, palette::TEXT_SECONDARY);
}

void FinishedGameItem::Fill(const PlayerDb::GameRecord& row) {
    gameID = row.gameID;
    gameNameText->text = row.gameTitle;
    timeControllText->text = TimeControlListText(ReadTimeControl(row.timeControll));
    endDateText->text = row.endDate;
    aiNameText->text = ListOpponentName(row.AIStrength);
    // Only the part before the first colon is the score; a result without a colon is passed whole.
    SetResult(row.gameResult.substr(0, row.gameResult.find(':')), ReadFlag(row.isHumanWhite));
    // The game manager names the winner rather than the score.
    const std::string shown = ResultListText(row.gameResult);
    // Has to follow SetResult, which writes the score into the same text; when there is no winner
    // text, the score stays.
    if (!shown.empty()) gameResultText->text = shown;
}

// Moves the columns to make room for a longer opponent name: the chip now spans 440 to 600 from
// the left edge, the time starts at 630 and the date at 750. Fill doesn't undo this or show
// aiNameText again, so a row should keep to one of the two methods.
void FinishedGameItem::FillForHistory(const PlayerDb::GameRecord& row) {
    gameID = row.gameID;
    const float left = -size.x / 2;
    gameNameText->text = OpponentName(row.AIStrength, row.gameTitle);
    gameNameText->size.x = 400.0f;
    gameNameText->fontSize = 30.0f;
    resultChip->position.x = left + 440.0f + 80.0f;
    aiNameText->active = false;
    timeControllText->text = TimeControlListText(ReadTimeControl(row.timeControll));
    timeControllText->position.x = left + 630.0f;
    timeControllText->size.x = 110.0f;
    endDateText->text = DatePart(row.startDate);
    endDateText->position.x = left + 750.0f;
    endDateText->size.x = 220.0f;
    endDateText->fontSize = 28.0f;
    SetResult(row.gameResult.substr(0, row.gameResult.find(':')), ReadFlag(row.isHumanWhite));
}

void FinishedGameItem::SetResult(const std::string& result, bool humanWhite) {
    // Leaves the chip's text and colour as they were, which on a new row means blank and BORDER.
    if (result.empty()) return;
    gameResultText->text = result;
    const GameOutcome::Winner winner = OutcomeFromResult(result, "").winner;
    const GameOutcome::Winner player =
        humanWhite ? GameOutcome::Winner::White : GameOutcome::Winner::Black;
    const bool won = winner == player;
    // A draw has no winner and so is neither won nor lost, which leaves the chip in the neutral
    // colour. If Black wins and the human played Black, won is true and the chip gets ACCENT.
    const bool lost = winner != GameOutcome::Winner::None && winner != player;
    resultChip->color = won ? palette::ACCENT : (lost ? palette::WARNING : palette::BORDER);
}

}  // namespace chess
