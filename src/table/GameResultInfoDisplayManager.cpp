/*
 * Turns a game's outcome into the texts and reward line of the result popup, and pays out the
 * gems. The outcome overload of UpdateDisplay does the whole job, while the text overloads replace
 * only strings. They all store first and then, if asked, go through Present, so the popup opens on
 * finished values.
 */
#include "table/GameResultInfoDisplayManager.h"

#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "rewards/GemsManager.h"
#include "table/CheckAdsAndShowPopup.h"
#include "table/GameUI.h"

namespace chess {

// Pays the reward on each call, even with showDisplay false, so it must run once per game; the
// guard in FinishGame sees to that. chessGameDataManager must be set, while gameUI and presenter
// may be null.
void GameResultInfoDisplayManager::UpdateDisplay(const GameOutcome& outcome, bool showDisplay) {
    if (gameUI != nullptr) gameUI->SetEndGame();
    const ChessGameData& data = chessGameDataManager->chessGameData;
    // With no matching level, gemsReward keeps its earlier value, 0 at first.
    if (const StrengthLevel* level = FindStrength(data.AiStrength)) gemsReward = level->gemsReward;

    using Reason = GameOutcome::Reason;
    // A fallen flag or a resignation puts the reason in the main line and the winner below it; the
    // default case does the reverse.
    switch (outcome.reason) {
        case Reason::OutOfTime:
        case Reason::Surrender:
            mainText = std::string(outcome.ReasonText());
            subText = std::string(outcome.WinnerText());
            break;
        case Reason::OnGoing:
            mainText = "Unresolved";
            subText = "The Game Ongoing";
            break;
        default:
            // Mate and the draws: the winner (or "Draw") over the reason.
            mainText = std::string(outcome.WinnerText());
            subText = std::string(outcome.ReasonText());
            break;
    }
    // Only a mate by the player's own colour earns the reward, and only the computer pays it.
    const GameOutcome::Winner playerColour =
        data.isHumanWhite ? GameOutcome::Winner::White : GameOutcome::Winner::Black;
    // A human playing Black who mates the computer is rewarded; the same player winning on time is
    // not, and rewardText becomes "0".
    rewardShown = outcome.reason == Reason::Checkmate && outcome.winner == playerColour &&
                  !data.isHumanVsHuman;
    rewardText = rewardShown ? std::to_string(gemsReward) : std::string("0");
    if (rewardShown) GemsManager::Instance().GiveGems(gemsReward);
    if (showDisplay) Present();
}

// Leaves the reward fields as they were.
void GameResultInfoDisplayManager::UpdateDisplay(const std::string& newMainDisplayText,
                                                 const std::string& newSubDisplayText,
                                                 bool showDisplay) {
    mainText = newMainDisplayText;
    subText = newSubDisplayText;
    if (showDisplay) Present();
}

void GameResultInfoDisplayManager::UpdateMainDisplay(const std::string& newMainDisplayText,
                                                     bool showDisplay) {
    mainText = newMainDisplayText;
    if (showDisplay) Present();
}

void GameResultInfoDisplayManager::UpdateSubDisplay(const std::string& newSubDisplayText,
                                                    bool showDisplay) {
    subText = newSubDisplayText;
    if (showDisplay) Present();
}

void GameResultInfoDisplayManager::Present() {
    // Without a presenter the texts are still stored, just not shown.
    if (presenter != nullptr) presenter->ShowProgress();
}

}  // namespace chess
