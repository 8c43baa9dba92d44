#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/ChessGameData.h"
#include "persistence/PlayerDb.h"
#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

// What the two new-game popups share: the colour, time and increment choices, the player they
// act for, and starting the game (the old unfinished game of that kind goes, the carried game
// data is filled, and the game screen fades in).
class GameSetupPopup : public platform::Popup {
public:
    // Loads the first profile of the players database (an empty name when there is none).
    void ReadDB();
    // The colour choice as a decision: White, Black, or a coin toss for random.
    bool GetIsHumanWhite();
    // Whether the first profile already has a game of this title.
    // The current local date and time as text.
    static std::string Today();
    void OnClickPlayGame();

    void SetPlayAsColor(std::int32_t color);
    void SetInitialTime(std::int32_t seconds);
    void SetTimeIncrement(std::int32_t seconds);

    platform::Button* btnPlayAsWhite = nullptr;
    platform::Button* btnPlayAsBlack = nullptr;
    platform::Button* btnPlayAsRandom = nullptr;
    platform::Button* btnTime5Min = nullptr;
    platform::Button* btnTime10Min = nullptr;
    platform::Button* btnTime15Min = nullptr;
    platform::Button* btnTime30Min = nullptr;
    platform::Button* btnTimeIncrement0s = nullptr;
    platform::Button* btnTimeIncrement2s = nullptr;
    platform::Button* btnTimeIncrement4s = nullptr;
    platform::Button* btnTimeIncrement6s = nullptr;
    platform::Button* btnTimeIncrement8s = nullptr;
    platform::Button* btnClose = nullptr;
    platform::Button* btnPlay = nullptr;

    PlayerDb::PlayerRecord currentPlayerRecord;
    std::int32_t playAsColor = 1;  // 1 White, 2 Black, 0 random
    std::int32_t initialTime = 300;
    std::int32_t timeIncrement = 0;

protected:
    // "-1" against the computer, "-2" against a friend.
    virtual std::string SlotSuffix() const = 0;
    // The carried game data of the new game.
    virtual ChessGameData NewGameData(bool isHumanWhite) const = 0;
    // The screen name reported with the level-start event.
    virtual std::string AnalyticsScreenName() const = 0;

    // Builds the card with the colour, time and increment rows below `top` (card units) and the
    // play and close buttons; returns the card.
    platform::Quad* BuildCommon(float cardHeight, const std::string& title, float top);
    // A row of choice buttons centred on the card.
    std::vector<platform::Button*> AddChoiceRow(
        const std::string& heading, float y,
        const std::vector<std::pair<std::string, std::string>>& choices, float buttonWidth);
    // The defaults every opening starts from: 5 min, no increment, White.
    void ResetChoices();
    // Shows the selection marker of one button of a group.
    static void MarkChosen(const std::vector<platform::Button*>& group, platform::Button* chosen);

private:
    std::vector<platform::Button*> colorButtons_;
    std::vector<platform::Button*> timeButtons_;
    std::vector<platform::Button*> incrementButtons_;
};

}  // namespace chess
