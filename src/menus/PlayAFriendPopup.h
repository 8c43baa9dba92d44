#pragma once

#include <string>

#include "menus/GameSetupPopup.h"

namespace chess {

// "play_a_friend_popup": a new game between two people on this device.
class PlayAFriendPopup : public GameSetupPopup {
public:
    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

protected:
    std::string SlotSuffix() const override { return "-2"; }
    ChessGameData NewGameData(bool isHumanWhite) const override;
    std::string AnalyticsScreenName() const override { return "Play a Friend"; }
};

}  // namespace chess
