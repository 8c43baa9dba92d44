#pragma once

#include <string>

#include "menus/ListWithPreview.h"
#include "persistence/PlayerDb.h"

namespace chess {

// One saved (unfinished) game in a list: title, time control, start date and strength.
class OnGoingGameItem : public ListItem {
public:
    OnGoingGameItem(platform::App& app, std::string nodeName, float width,
                    const PlayerDb::SavedGameRecord& row);

    platform::Text* gameNameText;
    platform::Text* timeControllText;
    platform::Text* startDateText;
    platform::Text* aiNameText;
};

// One finished game in a list: title, time control, date, strength and the result as a chip
// (green won, red lost, grey drawn, from the side of the player at the bottom).
class FinishedGameItem : public ListItem {
public:
    FinishedGameItem(platform::App& app, std::string nodeName, float width);

    // The texts of the game manager's list.
    void Fill(const PlayerDb::GameRecord& row);
    // The history's row: the opponent first, then the result, time control and date.
    void FillForHistory(const PlayerDb::GameRecord& row);
    // The result label from the stored result (piece before ":"); unknown text leaves it.
    void SetResult(const std::string& result, bool humanWhite);

    platform::Text* gameNameText;
    platform::Text* timeControllText;
    platform::Text* endDateText;
    platform::Text* aiNameText;
    platform::Text* gameResultText;
    platform::Quad* resultChip;
};

// "Black Won", "White Won" or "Draw" for a stored result; empty for anything else.
std::string ResultListText(const std::string& storedResult);
// The text with every "AI" taken out ("AI" alone gives "").
std::string WithoutAi(std::string text);
// How many ":"-separated pieces (half-moves) a stored move list has (0 for an empty one).
int StoredMoveCount(const std::string& moves);
// How many moves, each White's and Black's turn, those are: 5 for 9 or 10 half-moves.
int StoredFullMoveCount(const std::string& moves);
// The other side of a stored game: "Friend", "Imported: " and the title's players, or the
// level's name.
std::string OpponentName(const std::string& strength, const std::string& title);
// The value of an "AI Strength: " line: the level's name, or none for a game between people.
std::string AiStrengthInfo(const std::string& strength);
// A list's short strength name: the level's list name, "Friend" or "Imported".
std::string ListOpponentName(const std::string& strength);
// The date part of a stored date and time ("2026-01-05 10:00:00" gives "2026-01-05").
std::string DatePart(const std::string& dateTime);

}  // namespace chess
