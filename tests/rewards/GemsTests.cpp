/*
 * Checks the gem balance and what hangs on it: the on-screen counter, spending with the popup for
 * a short balance, rewarded videos and interstitials. A change through GiveGems is in the balance
 * and the store at once, while the counter's text catches up over time. The tests therefore
 * compare the balance directly but advance the app before reading texts or popups. All of them
 * start from the 100 gems of a fresh installation.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/HeadlessAppTest.h"
#include "persistence/SaveManager.h"
#include "platform/Popups.h"
#include "rewards/AdsManager.h"
#include "rewards/GemsManager.h"
#include "rewards/GemsUI.h"
#include "rewards/MoreGemsPopup.h"

namespace chess {
namespace {

using testing::HeadlessAppTest;

class GemsTest : public HeadlessAppTest {};

TEST_F(GemsTest, FreshInstallationHasHundredGemsAndChangesAreStoredAndShown) {
    GemsManager& gems = GemsManager::Instance();
    EXPECT_EQ(gems.Gems, 100);

    auto* counter = app->LayerRoot(platform::Layer::Popups).Add<GemsUI>(*app, "TestCounter");
    EXPECT_EQ(counter->gems->text, "100");

    // The counter counts to the new balance in 1 / 1.5 s.
    gems.GiveGems(-30);
    EXPECT_EQ(SaveManager::GEMS(), 70);
    // A third of a second is half of the counting time, so the text should be near 85, midway from
    // 100 to 70. The bounds leave room for frame steps.
    automation->Advance(1.0f / 3.0f);
    const int halfway = std::stoi(counter->gems->text);
    EXPECT_GT(halfway, 80);
    EXPECT_LT(halfway, 90);
    // Together with the step before this makes about 0.673 s, just past the 0.667 s the count
    // takes.
    automation->Advance(0.34f);
    EXPECT_EQ(counter->gems->text, "70");
    gems.GiveGems(5);
    automation->Advance(0.1f);
    // The text lags behind the balance, which is already 75 here.
    EXPECT_NE(counter->gems->text, "75");
    automation->Advance(0.6f);
    EXPECT_EQ(gems.Gems, 75);
    EXPECT_EQ(counter->gems->text, "75");
    EXPECT_EQ(SaveManager::GEMS(), 75);

    // A tap on the counter shows the end of its scroll view.
    auto* scroll = app->LayerRoot(platform::Layer::Popups)
                       .Add<platform::ScrollView>("TestScroll", platform::Vec2{400.0f, 300.0f});
    scroll->position = {540.0f, 900.0f};
    // Ten rows of 100 make the content taller than the view's 300, so there is something to
    // scroll.
    for (int i = 0; i < 10; ++i)
        scroll->content->Add<platform::Quad>("", platform::Vec2{400.0f, 100.0f});
    counter->scroll = scroll;
    counter->position = {540.0f, 400.0f};
    // One frame lets the layout settle before the position is read.
    automation->Frames(1);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0.0f);
    Tap("TestCounter");
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1.0f);

    // A counter that is gone is no longer told about changes.
    counter->Destroy();
    automation->Frames(1);
    // Would reach the destroyed counter if it were still registered for balance changes.
    gems.GiveGems(1);

    // A later run reads the stored balance.
    SqlHelper::Close();
    // Closing the store makes Reload read the balance back from the file: 75 plus the 1 just
    // given.
    CloseSettingsStore();
    gems.Reload();
    EXPECT_EQ(gems.Gems, 76);
}

TEST_F(GemsTest, EveryBalanceIsShownExactly) {
    // 16777217 is the first whole number a float cannot hold.
    GemsManager::Instance().GiveGems(16777217 - 100);
    auto* counter = app->LayerRoot(platform::Layer::Popups).Add<GemsUI>(*app, "TestCounter");
    EXPECT_EQ(counter->gems->text, "16777217");
    // Raises the balance to 2147483645, two below the largest 32-bit int. It is odd, so counting
    // in float would end on a neighbouring number.
    GemsManager::Instance().GiveGems(2147483647 - 16777217 - 2);
    automation->Advance(1.0f);
    EXPECT_EQ(counter->gems->text, "2147483645");
    GemsManager::Instance().GiveGems(-2147483645 + 16777219);
    automation->Advance(1.0f);
    EXPECT_EQ(counter->gems->text, "16777219");
}

TEST_F(GemsTest, SpendingIsRefusedWithThePopupWhenTheBalanceIsShort) {
    GemsManager& gems = GemsManager::Instance();
    gems.GiveGems(-85);  // 15 left

    EXPECT_FALSE(SpendGemsOrAsk(*app, 20));
    EXPECT_EQ(gems.Gems, 15);
    EXPECT_EQ(SaveManager::GEMS(), 15);
    // Waits for the popup's show animation.
    automation->Advance(0.3f);
    EXPECT_TRUE(app->popups().IsShown(MoreGemsPopup::ID));
    EXPECT_EQ(Read("more_gems_popup/more_gems_popup Title"), "Not enough gems");
    EXPECT_EQ(Read("more_gems_popup/message"), "This costs 20 gems. You have 15 gems.");
    Tap("more_gems_popup/btnClose");
    automation->Advance(0.3f);
    EXPECT_FALSE(app->popups().IsShown(MoreGemsPopup::ID));

    // Exactly the balance is enough.
    EXPECT_TRUE(SpendGemsOrAsk(*app, 15));
    // Spending down to zero is allowed: the price may equal the balance.
    EXPECT_EQ(gems.Gems, 0);
    automation->Advance(0.3f);
    // The popup had the same 0.3 s to appear as in the refused case.
    EXPECT_FALSE(app->popups().IsShown(MoreGemsPopup::ID));
}

TEST_F(GemsTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    GemsManager& gems = GemsManager::Instance();
    AdsManager& ads = AdsManager::Of(*app);

    // Skipped: closed before the countdown ends.
    ads.ShowRewardVideoAds();
    // Shorter than the countdown, so closing now counts as skipped: no gems and no toast.
    automation->Advance(1.0f);
    Tap("Ad Close");
    automation->Advance(0.1f);
    EXPECT_EQ(gems.Gems, 100);
    EXPECT_EQ(app->popups().ToastText(), "");

    // Watched to the end.
    ads.ShowRewardVideoAds();
    automation->Advance(app->ads().countdownSeconds + 0.5f);
    Tap("Ad Close");
    automation->Advance(0.1f);
    EXPECT_EQ(gems.Gems, 130);
    EXPECT_EQ(app->popups().ToastText(), "Congratulations! You earned 30 gems");

    // None available: nothing happens.
    app->ads().SetRewardedAvailable(false);
    ads.ShowRewardVideoAds();
    EXPECT_FALSE(app->ads().OverlayShown());
}

TEST_F(GemsTest, TheMoreGemsPopupOffersTheVideoOnlyWhenOneIsAvailable) {
    app->ads().SetRewardedAvailable(false);
    // Empties the balance, so that a price of 10 is refused.
    GemsManager::Instance().GiveGems(-100);
    EXPECT_FALSE(SpendGemsOrAsk(*app, 10));
    automation->Advance(0.3f);
    EXPECT_FALSE(automation->IsInteractable("more_gems_popup/btnWatchVideo"));
    Tap("more_gems_popup/btnClose");
    automation->Advance(0.3f);

    // Set before the popup opens again, and this time its video button works.
    app->ads().SetRewardedAvailable(true);
    EXPECT_FALSE(SpendGemsOrAsk(*app, 10));
    automation->Advance(0.3f);
    ASSERT_TRUE(automation->IsInteractable("more_gems_popup/btnWatchVideo"));
    Tap("more_gems_popup/btnWatchVideo");
    automation->Advance(app->ads().countdownSeconds + 0.5f);
    Tap("Ad Close");
    automation->Advance(0.1f);
    // The video's 30 gems on top of zero. The popup closes too, without a tap on its close button.
    EXPECT_EQ(GemsManager::Instance().Gems, 30);
    EXPECT_FALSE(app->popups().IsShown(MoreGemsPopup::ID));
}

TEST_F(GemsTest, EverySecondPopupRequestShowsAnInterstitial) {
    AdsManager& ads = AdsManager::Of(*app);
    const auto request = [&] {
        ads.ShowInterstitialAdsOnPopup();
        const bool shown = app->ads().OverlayShown();
        // A shown ad is watched and closed here, or its overlay would still be up at the next
        // request and count as shown again.
        if (shown) {
            automation->Advance(app->ads().countdownSeconds + 0.5f);
            Tap("Ad Close");
            automation->Advance(0.1f);
        }
        return shown;
    };
    EXPECT_FALSE(request());
    EXPECT_TRUE(request());
    EXPECT_FALSE(request());
    EXPECT_TRUE(request());
    // Without an interstitial the request still counts.
    app->ads().SetInterstitialAvailable(false);
    EXPECT_FALSE(request());
    // This would have been the turn for an ad. It is used up rather than put off, so the next
    // request shows none and the one after it does.
    EXPECT_FALSE(request());
    app->ads().SetInterstitialAvailable(true);
    EXPECT_FALSE(request());
    EXPECT_TRUE(request());
    // Eight requests were made, so a counter that gains one each time starts from 1.
    EXPECT_EQ(ads.counter, 9);
}

}  // namespace
}  // namespace chess
