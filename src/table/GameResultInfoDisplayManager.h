#pragma once

#include <cstdint>
#include <string>

#include "rules/GameOutcome.h"

namespace chess {

class CheckAdsAndShowPopup;
class ChessGameDataManager;
class GameUI;

// The end-of-game texts of a game screen (the winner line, the reason line, the gem reward). The
// result popup shows them. The outcome itself is decided by the turn controller.
class GameResultInfoDisplayManager {
public:
    // The texts of an ended game, and the reward of a player who mated the computer.
    void UpdateDisplay(const GameOutcome& outcome, bool showDisplay);
    void UpdateDisplay(const std::string& newMainDisplayText, const std::string& newSubDisplayText,
                       bool showDisplay);
    void UpdateMainDisplay(const std::string& newMainDisplayText, bool showDisplay);
    void UpdateSubDisplay(const std::string& newSubDisplayText, bool showDisplay);

    std::string mainText;
    std::string subText;
    std::string rewardText = "0";
    bool rewardShown = false;
    std::int32_t gemsReward = 0;

    ChessGameDataManager* chessGameDataManager = nullptr;
    GameUI* gameUI = nullptr;
    CheckAdsAndShowPopup* presenter = nullptr;

private:
    void Present();
};

}  // namespace chess
