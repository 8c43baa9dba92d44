/*
 * Collects the colour, time and increment for a new game and starts it. BuildCommon creates the
 * three rows of buttons, whose taps go to the Set methods; these store the value and move the
 * selection marker. OnClickPlayGame then removes the old unfinished game, has the subclass build
 * the game data, stores that as the carried game and changes the screen. Subclasses supply the
 * slot suffix, the game data and the analytics name, and must call BuildCommon before the choices
 * can be shown.
 */
#include "menus/GameSetupPopup.h"

#include "menus/Profiles.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/LocalDateTime.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

// Distance from one row's heading to the next. A button's centre lies 85 below its heading and the
// button is 100 high, so it ends at 135 and leaves 75 before the next heading.
constexpr float ROW_SPACING = 210.0f;
constexpr float BUTTON_HEIGHT = 100.0f;

}  // namespace

// Replaces the whole record, while OnClickPlayGame later refreshes only its user name.
void GameSetupPopup::ReadDB() { currentPlayerRecord = ProfileOrSayUnread(*app_, FirstProfile()); }

// Values other than 1 and 2 count as random. The draw is made on each call, so the result has to
// be taken once per game and passed on, as OnClickPlayGame does.
bool GameSetupPopup::GetIsHumanWhite() {
    if (playAsColor == 1) return true;
    if (playAsColor == 2) return false;
    return app_->random.Range(0.0f, 1.0f) > 0.5f;
}

std::string GameSetupPopup::Today() { return LocalDateTimeNow(); }

// The steps that can fail come first. If the read or the delete fails, the method returns before
// the carried game is touched and the popup stays usable.
void GameSetupPopup::OnClickPlayGame() {
    // A second tap while the screen is already fading out must not set up another game.
    if (app_->IsFading()) return;
    if (!ScreenAvailable(*app_, SceneNames::GAME_SCENE)) return;

    // The new game replaces the player's unfinished game of this kind.
    std::string userName;
    std::int32_t playerID = 0;
    // The name and the id are read in one go, so that both belong to the same profile when the
    // delete below uses them.
    if (!TryReading("reading the first profile", [&](PlayerDbReader& reader) {
            userName = reader.ReadFirstPlayer().userName;
            playerID = reader.ReadPlayerID(userName);
        }))
        return SayDatabaseUnread(*app_);
    if (!TryWriting("replacing the unfinished game", [&](PlayerDbWriter& writer) {
            // The unfinished game is found by a title made of the user name and the suffix: a
            // player called Anna with suffix "-1" has the slot "Anna-1". Each kind of game
            // therefore has one slot per player, and the other kind's game is kept.
            writer.DeleteFromSavedGames(userName + SlotSuffix(), playerID);
        })) {
        app_->popups().ShowToast("The saved games could not be reached.");
        return;
    }
    // Set before NewGameData is called, so a subclass that uses this record gets the name just
    // read.
    currentPlayerRecord.userName = userName;

    // Has to be filled before the screen changes, because the game screen takes its game from this
    // shared record.
    ChessGameDataManager::Instance().chessGameData = NewGameData(GetIsHumanWhite());
    app_->analytics.LogEvent("level_start", {{"screen_name", AnalyticsScreenName()}});
    // Removed before the screen change, so the game screen cannot find an old entry under this
    // key.
    GetSettingsStore().DeleteKey(StoredKeys::GAME_PUZZLE);
    GoToScreen(*app_, SceneNames::GAME_SCENE);
}

// Stores the choice and marks its button; a value other than 1 or 2 marks the random one, in line
// with GetIsHumanWhite.
void GameSetupPopup::SetPlayAsColor(std::int32_t color) {
    playAsColor = color;
    MarkChosen(colorButtons_, color == 1   ? btnPlayAsWhite
                              : color == 2 ? btnPlayAsBlack
                                           : btnPlayAsRandom);
}

// Takes seconds, so 900 marks the 15 minute button. A value without a button is stored as given
// and marks 5 minutes.
void GameSetupPopup::SetInitialTime(std::int32_t seconds) {
    initialTime = seconds;
    Button* chosen = seconds == 600    ? btnTime10Min
                     : seconds == 900  ? btnTime15Min
                     : seconds == 1800 ? btnTime30Min
                                       : btnTime5Min;
    MarkChosen(timeButtons_, chosen);
}

// Follows the same pattern as the time: a value without a button is kept, and the +0 s button is
// marked.
void GameSetupPopup::SetTimeIncrement(std::int32_t seconds) {
    timeIncrement = seconds;
    Button* chosen = seconds == 2   ? btnTimeIncrement2s
                     : seconds == 4 ? btnTimeIncrement4s
                     : seconds == 6 ? btnTimeIncrement6s
                     : seconds == 8 ? btnTimeIncrement8s
                                    : btnTimeIncrement0s;
    MarkChosen(incrementButtons_, chosen);
}

// Goes through the setters instead of writing the fields, so that the markers change with the
// values. Before BuildCommon the groups are empty, and only the values are set.
void GameSetupPopup::ResetChoices() {
    SetInitialTime(300);
    SetTimeIncrement(0);
    SetPlayAsColor(1);
}

// Switches on one marker and switches off the others in the group, so at most one choice looks
// selected. The "Background" child is the one AddChoiceRow puts into each button.
void GameSetupPopup::MarkChosen(const std::vector<Button*>& group, Button* chosen) {
    for (Button* button : group) {
        if (Node* background = button->Find("Background")) background->active = button == chosen;
    }
}

std::vector<Button*> GameSetupPopup::AddChoiceRow(
    const std::string& heading, float y,
    const std::vector<std::pair<std::string, std::string>>& choices, float buttonWidth) {
    auto* label = Card()->Add<Text>(heading, heading, 30.0f, palette::TEXT_SECONDARY);
    label->anchor = TextAnchor::MiddleLeft;
    label->size = {820.0f, 40.0f};
    label->position = {0.0f, y};

    const float gap = 14.0f;
    // The row's width with its gaps, used to centre it. Three buttons of 260 give 3 * 260 + 2 * 14
    // = 808, so the first centre is at -404 + 130 = -274 and the others follow at 0 and 274.
    const float total = choices.size() * buttonWidth + (choices.size() - 1) * gap;
    std::vector<Button*> row;
    for (size_t i = 0; i < choices.size(); ++i) {
        auto* button = Card()->Add<Button>(choices[i].first, Vec2{buttonWidth, BUTTON_HEIGHT}, "",
                                           palette::BACKGROUND);
        button->position = {-total * 0.5f + buttonWidth * 0.5f + i * (buttonWidth + gap),
                            y + 85.0f};
        button->borderColor = palette::BORDER;
        button->borderWidth = 3.0f;
        // The selection background goes under the caption.
        std::unique_ptr<Node> caption = button->label->Detach();
        // Starts hidden; MarkChosen turns it on for the chosen button.
        auto* background = button->Add<Quad>("Background", button->size, palette::ACCENT);
        background->cornerRadius = palette::CORNER_RADIUS;
        background->active = false;
        // Children added later are drawn on top, which is why the caption was taken out and goes
        // back in last. It is the same node, so button->label still refers to it below.
        button->AddChild(std::move(caption));
        button->SetCaption(choices[i].second);
        button->label->fontSize = 32.0f;
        row.push_back(button);
    }
    return row;
}

// Lays out the shared part from the given top downwards: rows at top, top + 210 and top + 420, and
// the play button at top + 670. The card must be high enough for that.
Quad* GameSetupPopup::BuildCommon(float cardHeight, const std::string& title, float top) {
    Quad* card = MakeCard(cardHeight, title);

    colorButtons_ = AddChoiceRow(
        "Play as", top,
        {{"btnPlayAsWhite", "White"}, {"btnPlayAsBlack", "Black"}, {"btnPlayAsRandom", "Random"}},
        260.0f);
    // The indexes follow the order of the list passed above, so a choice that is added or moved
    // there needs the same change here. This also applies to the time and increment rows.
    btnPlayAsWhite = colorButtons_[0];
    btnPlayAsBlack = colorButtons_[1];
    btnPlayAsRandom = colorButtons_[2];
    btnPlayAsWhite->onClick = [this] { SetPlayAsColor(1); };
    btnPlayAsBlack->onClick = [this] { SetPlayAsColor(2); };
    btnPlayAsRandom->onClick = [this] { SetPlayAsColor(0); };

    timeButtons_ = AddChoiceRow("Time", top + ROW_SPACING,
                                {{"btnTime5Min", "5 min"},
                                 {"btnTime10Min", "10 min"},
                                 {"btnTime15Min", "15 min"},
                                 {"btnTime30Min", "30 min"}},
                                195.0f);
    btnTime5Min = timeButtons_[0];
    btnTime10Min = timeButtons_[1];
    btnTime15Min = timeButtons_[2];
    btnTime30Min = timeButtons_[3];
    btnTime5Min->onClick = [this] { SetInitialTime(300); };
    btnTime10Min->onClick = [this] { SetInitialTime(600); };
    btnTime15Min->onClick = [this] { SetInitialTime(900); };
    btnTime30Min->onClick = [this] { SetInitialTime(1800); };

    incrementButtons_ = AddChoiceRow("Increment", top + 2 * ROW_SPACING,
                                     {{"btnTimeIncrement0s", "+0 s"},
                                      {"btnTimeIncrement2s", "+2 s"},
                                      {"btnTimeIncrement4s", "+4 s"},
                                      {"btnTimeIncrement6s", "+6 s"},
                                      {"btnTimeIncrement8s", "+8 s"}},
                                     152.0f);
    btnTimeIncrement0s = incrementButtons_[0];
    btnTimeIncrement2s = incrementButtons_[1];
    btnTimeIncrement4s = incrementButtons_[2];
    btnTimeIncrement6s = incrementButtons_[3];
    btnTimeIncrement8s = incrementButtons_[4];
    btnTimeIncrement0s->onClick = [this] { SetTimeIncrement(0); };
    btnTimeIncrement2s->onClick = [this] { SetTimeIncrement(2); };
    btnTimeIncrement4s->onClick = [this] { SetTimeIncrement(4); };
    btnTimeIncrement6s->onClick = [this] { SetTimeIncrement(6); };
    btnTimeIncrement8s->onClick = [this] { SetTimeIncrement(8); };

    btnPlay =
        AddButton("btnPlay", "Play", {0.0f, top + 3 * ROW_SPACING + 40.0f}, true, {520.0f, 120.0f});
    btnPlay->label->style = FontStyle::Bold;
    btnPlay->onClick = [this] { OnClickPlayGame(); };

    btnClose = AddCloseButton();
    return card;
}

}  // namespace chess
