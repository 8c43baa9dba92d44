/*
 * Fills the shared new-game popup for two players; each showing resets the choices and reads the
 * player record again, whose name then goes into the game data.
 */
#include "menus/PlayAFriendPopup.h"

#include "persistence/GameSetups.h"

namespace chess {

using namespace platform;

namespace {

constexpr float CARD_HEIGHT = 990.0f;

}  // namespace

void PlayAFriendPopup::Build(App&) {
    BuildCommon(CARD_HEIGHT, "Play a friend", -CARD_HEIGHT * 0.5f + 170.0f);
}

void PlayAFriendPopup::OnShowing(App&, const PopupData&) {
    ResetChoices();
    ReadDB();
}

ChessGameData PlayAFriendPopup::NewGameData(bool isHumanWhite) const {
    return FriendGameSetup(isHumanWhite, initialTime, timeIncrement, currentPlayerRecord.userName);
}

}  // namespace chess
