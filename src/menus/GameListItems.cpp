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
    for (size_t at = text.find("AI"); at != std::string::npos; at = text.find("AI"))
        text.erase(at, 2);
    return text;
}

int StoredMoveCount(const std::string& moves) {
    return moves.empty() ? 0 : static_cast<int>(std::count(moves.begin(), moves.end(), ':')) + 1;
}

std::string DatePart(const std::string& dateTime) { return dateTime.substr(0, dateTime.find(' ')); }

OnGoingGameItem::OnGoingGameItem(App& app, std::string nodeName, float width,
                                 const PlayerDb::SavedGameRecord& row)
    : ListItem(app, std::move(nodeName), width) {
    gameNameText = AddLabel(name + " Name", row.gameTitle, 28.0f, 380.0f, 34.0f);
    gameNameText->style = FontStyle::Bold;
    aiNameText = AddLabel(name + " AI", StrengthNameForLists(row.AIStrength), 420.0f, 200.0f, 30.0f,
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
    aiNameText->text = StrengthNameForLists(row.AIStrength);
    SetResult(row.gameResult.substr(0, row.gameResult.find(':')), ReadFlag(row.isHumanWhite));
    // The game manager names the winner rather than the score.
    const std::string shown = ResultListText(row.gameResult);
    if (!shown.empty()) gameResultText->text = shown;
}

void FinishedGameItem::SetResult(const std::string& result, bool humanWhite) {
    if (result.empty()) return;
    gameResultText->text = result;
    const GameOutcome::Winner winner = OutcomeFromResult(result, "").winner;
    const GameOutcome::Winner player =
        humanWhite ? GameOutcome::Winner::White : GameOutcome::Winner::Black;
    const bool won = winner == player;
    const bool lost = winner != GameOutcome::Winner::None && winner != player;
    resultChip->color = won ? palette::ACCENT : (lost ? palette::WARNING : palette::BORDER);
}

}  // namespace chess
