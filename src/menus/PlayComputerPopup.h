#pragma once

#include <string>
#include <vector>

#include "menus/GameSetupPopup.h"
#include "platform/Math.h"

namespace chess {

// "play_computer_popup": a new game against the computer. Besides colour and clock it picks the
// strength, which is remembered at once as the player's default.
class PlayComputerPopup : public GameSetupPopup {
public:
    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    // Sets the strength code "0".."4", shows it and stores it as the player's default.
    void SetStrength(const std::string& code);
    // Stores a player's name and default strength.
    void UpdatePlayer(const std::string& userName, const std::string& newUserName,
                      const std::string& difficulty);

    platform::Button* btnBeginner = nullptr;
    platform::Button* btnEasy = nullptr;
    platform::Button* btnMedium = nullptr;
    platform::Button* btnHard = nullptr;
    platform::Button* btnMaster = nullptr;
    platform::Node* shineBeginner = nullptr;
    platform::Node* shineEasy = nullptr;
    platform::Node* shineMedium = nullptr;
    platform::Node* shineHard = nullptr;
    platform::Node* shineMaster = nullptr;
    platform::Color normalColor{0.07058824f, 0.07058824f, 0.07058824f, 1.0f};
    platform::Color activeColor{0.21568628f, 0.21568628f, 0.21568628f, 1.0f};
    std::string AiStrength = "1";

protected:
    std::string SlotSuffix() const override { return "-1"; }
    ChessGameData NewGameData(bool isHumanWhite) const override;
    std::string AnalyticsScreenName() const override { return "Play Computer"; }

private:
    // Shows a strength as chosen without storing it.
    void ShowStrength(const std::string& code);
    std::vector<platform::Button*> strengthButtons_;
};

}  // namespace chess
