#include "table/GameResultInfoDisplayManager.h"

#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "rewards/GemsManager.h"
#include "table/CheckAdsAndShowPopup.h"
#include "table/GameUI.h"

namespace chess {

namespace {

const char* DrawReason(Position::GameState state) {
    switch (state) {
        case Position::GameState::Repetition:
            return "Repetition";
        case Position::GameState::Stalemate:
            return "Stalemate";
        case Position::GameState::InsufficientMaterial:
            return "Insufficient Material";
        case Position::GameState::FiftyMoveRule:
            return "Fifty Move Rule";
        default:
            return nullptr;
    }
}

}  // namespace

void GameResultInfoDisplayManager::UpdateDisplay(Position& position, bool showDisplay) {
    if (gameUI != nullptr) gameUI->SetEndGame();
    ChessGameData& data = chessGameDataManager->chessGameData;
    if (const StrengthLevel* level = FindStrength(data.AiStrength)) gemsReward = level->gemsReward;

    std::string main;
    std::string sub;
    const Position::GameState state = position.gameState;
    if (state == Position::GameState::Checkmate) {
        const bool whiteToMove = position.sideToMove == 1;
        data.gameResult = whiteToMove ? "0-1" : "1-0";
        data.gameResultCode = "Checkmate";
        main = whiteToMove ? "Black Won" : "White Won";
        sub = "Checkmate";
        const bool winnerIsWhite = !whiteToMove;
        if (winnerIsWhite == data.isHumanWhite) {
            rewardText = std::to_string(gemsReward);
            rewardShown = true;
            if (!data.isHumanVsHuman) GemsManager::Instance().GiveGems(gemsReward);
        } else {
            rewardText = std::string("0");
            rewardShown = false;
        }
    } else if (const char* reason = DrawReason(state)) {
        data.gameResult = "1/2-1/2";
        data.gameResultCode = std::string(GameStateName(state));
        main = "Draw";
        sub = reason;
        rewardText = std::string("0");
        rewardShown = false;
    } else if (state == Position::GameState::OnGoing) {
        main = "Unresolved";
        sub = "The Game Ongoing";
    } else {
        // Time-outs and surrender take the plain texts; keep what they set.
        main = mainText;
        sub = subText;
    }
    if (data.isHumanVsHuman) {
        rewardText = std::string("0");
        rewardShown = false;
    }
    mainText = main;
    subText = sub;
    if (showDisplay) {
        if (gameUI != nullptr) gameUI->DeleteSaveGame();
        Present();
    }
}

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
    if (presenter != nullptr) presenter->ShowProgress();
}

}  // namespace chess
