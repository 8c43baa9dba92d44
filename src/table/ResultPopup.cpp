/*
 * Shows how a game ended, with its reward, and offers the ways on. The card is laid out once with
 * placeholder texts, and each showing copies the current ones from the result display, which must
 * therefore be filled beforehand. Play again, New game and Review go to the game UI and share one
 * flag, so only the first press among them counts.
 */
#include "table/ResultPopup.h"

#include "platform/App.h"
#include "rewards/RewardArt.h"
#include "table/GameResultInfoDisplayManager.h"
#include "table/GameUI.h"

namespace chess {

void ResultPopup::Build(platform::App&) {
    platform::Quad* card = MakeCard(820.0f);
    mainText = card->Add<platform::Text>("mainText", "", 64.0f);
    mainText->style = platform::FontStyle::Bold;
    mainText->position = {0.0f, -300.0f};
    subText = card->Add<platform::Text>("subText", "", 38.0f, platform::palette::TEXT_SECONDARY);
    subText->position = {0.0f, -220.0f};

    auto* row = card->Add<platform::Quad>("rewardRow", platform::Vec2{420.0f, 100.0f},
                                          platform::palette::BACKGROUND);
    row->cornerRadius = 18.0f;
    // The corner radius is set through the quad pointer because the member is a plain node. The
    // gem, plus sign and amount hang from this row, so switching it off hides them together.
    rewardRow = row;
    rewardRow->position = {0.0f, -100.0f};
    auto* gem =
        rewardRow->Add<platform::Sprite>("rewardGem", GemSprite(), platform::Vec2{64.0f, 64.0f});
    gem->position = {-90.0f, 0.0f};
    auto* plus = rewardRow->Add<platform::Text>("rewardLabel", "+", 44.0f, GEMS_COLOR);
    plus->position = {-20.0f, 0.0f};
    rewardText = rewardRow->Add<platform::Text>("rewardText", "0", 44.0f, GEMS_COLOR);
    rewardText->style = platform::FontStyle::Bold;
    rewardText->position = {40.0f, 0.0f};

    btnPlayAgain = AddButton("btnPlayAgain", "Play again", {0.0f, 40.0f}, true, {600.0f, 110.0f});
    btnNewGame = AddButton("btnNewGame", "New game", {-160.0f, 180.0f}, false, {290.0f, 110.0f});
    btnReviewGame = AddButton("btnReviewGame", "Review", {160.0f, 180.0f}, false, {290.0f, 110.0f});
    btnClose = AddButton("btnClose", "Close", {0.0f, 320.0f}, false, {600.0f, 100.0f});
}

void ResultPopup::OnShowing(platform::App& app, const platform::PopupData&) {
    mainText->text = result_.mainText;
    subText->text = result_.subText;
    rewardText->text = result_.rewardText;
    rewardRow->active = result_.rewardShown;
    // The popup is reused, so the flag must be cleared or the buttons would stay dead at the next
    // showing.
    acted_ = false;
    // Each press acts once: the screen is left, so a second press must not start another fade.
    auto once = [this](auto action) {
        // The action is copied into the handler, but the flag belongs to the popup: after Play
        // again, a press on Review does nothing either.
        return [this, action] {
            if (acted_) return;
            acted_ = true;
            action();
        };
    };
    // Not wrapped, since closing leaves the screen in place and must not use up the one action.
    btnClose->onClick = [this] { Hide(true); };
    // Assigning replaces the handler of the previous showing, so repeated showings do not stack
    // actions.
    btnPlayAgain->onClick = once([this] { gameUI_.OnPlayAgain(); });
    btnNewGame->onClick = once([this] { gameUI_.OnStartNewGame(); });
    btnReviewGame->onClick = once([this] { gameUI_.OnReviewGame(); });
    // Comes last, when the texts and handlers are already in place behind the ad.
    if (app.ads().IsInterstitialAvailable()) app.ads().ShowInterstitial();
}

}  // namespace chess
