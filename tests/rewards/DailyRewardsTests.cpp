/*
 * Drives the daily gift through the real widget, popup and ad overlay, with a clock the tests set,
 * and checks both the screen and the stored claim time, index and gems. A first start stores the
 * current time as the claim, and 23 hours later a periodic check makes the reward ready.
 * Collecting stores the payment and the next index at once, and the gem shower afterwards is only
 * display. The clock runs on with the app's time, so each Advance also moves the reward time.
 */
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "platform/Popups.h"

namespace chess::testing {
namespace {

// Adds the steps the tests share: reaching a ready reward, opening the popup and closing a video.
// The assertions inside stop only the helper itself, and the calling test runs on after a failure.
class DailyRewardsTest : public RewardsTest {
protected:
    static constexpr const char* POPUP = "daily_rewards_popup";

    // A first start at that time, and the clock moved on by the 23 hours.
    void StartReady(const std::string& firstStart, const std::string& ready) {
        // With no claim stored, opening the scene records this time as the claim, so the later
        // time must be at least 23 hours on, as 08:00 the next day is after 09:00.
        SetClock(firstStart);
        OpenScene();
        ASSERT_FALSE(automation->IsInteractable("btnOpenRewards"));
        SetClock(ready);
        // Readiness is found by a check that runs now and then, not on every frame, so the test
        // lets five seconds pass. The reward clock then reads five seconds past the given time.
        automation->Advance(5.0f);
        ASSERT_TRUE(Widget().isRewardReady) << Read("timerText");
    }

    void OpenPopup() {
        Tap("btnOpenRewards");
        Settle();
        ASSERT_TRUE(app->popups().IsShown(POPUP));
    }

    // A rewarded video, closed after the given time (past its countdown it counts as watched).
    void WatchVideo(float seconds) {
        ASSERT_TRUE(app->ads().OverlayShown());
        // The time is measured against countdownSeconds: one second counts as skipped, and
        // countdownSeconds plus a half as watched.
        automation->Advance(seconds);
        Tap("Ad Close");
        automation->Advance(0.1f);
    }
};

TEST_F(DailyRewardsTest, AClaimAtTenIsReadyAgainAtNineTheNextDay) {
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    // Ready: the button works, the badge and the open gift show.
    EXPECT_TRUE(automation->IsVisible("notification"));
    EXPECT_EQ(Read("giftBox"), "gift-open");
    SetClock("2026-03-10 10:00:00");
    OpenPopup();
    Tap("btnCollect");
    // The popup's animation took a fraction of a second, which the stored time, kept in whole
    // seconds, does not show.
    EXPECT_EQ(StoredClaim(), "2026-03-10 10:00:00");
    automation->Advance(4.0f);
    EXPECT_FALSE(app->popups().IsShown(POPUP));
    EXPECT_FALSE(automation->IsInteractable("btnOpenRewards"));
    EXPECT_FALSE(automation->IsVisible("notification"));
    EXPECT_EQ(Read("giftBox"), "gift");
    // The 21 characters end just before the seconds, whose exact value depends on the frames run.
    EXPECT_EQ(Read("timerText").substr(0, 21), "22:59:<color=#557190>") << Read("timerText");

    // Ten seconds before nine it still waits; the check after nine finds it ready.
    SetClock("2026-03-11 08:59:50");
    // The claim at 10:00:00 plus 23 hours gives 09:00:00. This step ends near 08:59:55, and the
    // next one near 09:00:05.
    automation->Advance(5.0f);
    EXPECT_FALSE(Widget().isRewardReady);
    EXPECT_EQ(Read("timerText").substr(0, 6), "00:00:") << Read("timerText");
    automation->Advance(10.0f);
    EXPECT_TRUE(Widget().isRewardReady);
    EXPECT_TRUE(automation->IsInteractable("btnOpenRewards"));
}

TEST_F(DailyRewardsTest, TheFirstRewardWaitsTwentyThreeHoursFromTheFirstStart) {
    SetClock("2026-03-09 09:00:00");
    OpenScene();
    EXPECT_EQ(StoredClaim(), "2026-03-09 09:00:00");
    automation->Advance(1.0f);
    EXPECT_EQ(Read("timerText").substr(0, 21), "22:59:<color=#557190>");
    // Not ready: nothing opens, and the tap says when it will.
    Tap("btnLockedGift");
    Settle();
    EXPECT_FALSE(app->popups().IsShown(POPUP));
    // The remaining time is cut to whole minutes, so just under 23 hours reads as 22 h 59 min.
    EXPECT_EQ(app->popups().ToastText(), "The next gift opens in 22 h 59 min.");
}

TEST_F(DailyRewardsTest, CollectPaysExactlyTheAmountOnce) {
    struct Case {
        std::int32_t amount;
        int paid;
    };
    // A zero or negative amount pays nothing and never takes gems away, yet the claim still counts
    // and the index moves on.
    const Case cases[] = {{30, 30}, {12, 12}, {3, 3}, {0, 0}, {-5, 0}};
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The second entry makes the next index 1; with a single reward it would wrap back to 0
        // and look unclaimed.
        Widget().rewardsDB.rewards = {{RewardType::Gems, c.amount}, {RewardType::Gems, 10}};
        Widget().nextRewardIndex = 0;
        // After the first case the reward has been claimed, and this makes it ready again without
        // another 23 hours on the clock.
        if (!Widget().isRewardReady) Widget().ActivateReward();
        const int before = Gems();
        OpenPopup();
        EXPECT_EQ(Read("rewardText"),
                  "Today's reward: <color=#E5650A>" + std::to_string(c.amount) + "</color> gems!");
        Tap("btnCollect");
        // A second tap during the shower changes nothing.
        Tap("btnCollect");
        automation->Advance(4.0f);
        EXPECT_FALSE(app->popups().IsShown(POPUP));
        EXPECT_EQ(Gems(), before + c.paid);
        EXPECT_EQ(StoredIndex(), 1);
        EXPECT_FALSE(Widget().isRewardReady);
    }
}

// What a later run would find if the app were killed now: read through a connection of its own,
// as a new process would.
struct StoredReward {
    std::int64_t index;
    std::int64_t gems;
    bool operator==(const StoredReward&) const = default;
};

// Opens the database file afresh, so only what has really been written counts, not values held in
// the app's memory. A missing key gives the same defaults as a new player: index 0 and 100 gems.
StoredReward FoundAfterAKill(const std::filesystem::path& folder) {
    SettingsStore store(folder / "settings.db");
    return {store.GetInt(StoredKeys::NEXT_REWARD_INDEX, 0),
            store.GetInt(StoredKeys::GEMS, StoredKeys::DEFAULT_GEMS)};
}

TEST_F(DailyRewardsTest, AKillAtAnyMomentOfTheShowerFindsTheRewardUnclaimedOrWhollyPaid) {
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    OpenPopup();
    ASSERT_EQ(Read("rewardText"), "Today's reward: <color=#E5650A>10</color> gems!");
    EXPECT_EQ(FoundAfterAKill(Folder()), (StoredReward{0, 100}));
    Tap("btnCollect");
    // From the tap on, every moment of the shower is claimed and paid in full.
    bool sawGemInTheAir = false;
    // Forty steps of 0.05 s cover two seconds. The check comes before the step, so the first one
    // sees the state straight after the tap.
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(FoundAfterAKill(Folder()), (StoredReward{1, 110}));
        sawGemInTheAir |= automation->Find("ShowerGem") != nullptr;
        automation->Advance(0.05f);
    }
    // Without a gem seen in flight, the loop would not have proved anything about the shower.
    EXPECT_TRUE(sawGemInTheAir);
    EXPECT_FALSE(app->popups().IsShown(POPUP));
    EXPECT_EQ(Gems(), 110);
}

TEST_F(DailyRewardsTest, TheShowerCountsUpToTheStoredTotalAndLeavingPaysNothingMore) {
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    OpenPopup();
    Tap("btnCollect");
    EXPECT_EQ(Gems(), 110);
    // Five seconds past eight, from the wait inside StartReady.
    EXPECT_EQ(StoredClaim(), "2026-03-10 08:00:05");
    // The popup's counter starts from the old balance and gains as the gems land.
    EXPECT_EQ(Read("DailyRewardsGems/gems"), "100");
    automation->Advance(0.3f);  // no gem has landed yet
    EXPECT_EQ(Read("DailyRewardsGems/gems"), "100");
    automation->Advance(0.3f);  // the first has, the second is in the air
    EXPECT_NE(automation->Find("ShowerGem"), nullptr);
    // Leaves while a gem is still flying: the scene change must neither lose the payment nor add
    // to it.
    ASSERT_TRUE(app->LoadScene(OTHER_SCENE));
    automation->Frames(3);
    EXPECT_EQ(Gems(), 110);
    EXPECT_EQ(StoredIndex(), 1);

    // Back on the screen, and after a restart, the reward waits for the next day.
    OpenScene();
    automation->Advance(5.0f);
    EXPECT_FALSE(Widget().isRewardReady);
    Restart();
    EXPECT_EQ(Gems(), 110);
    EXPECT_EQ(StoredIndex(), 1);
}

TEST_F(DailyRewardsTest, TheDoubleButtonPaysTwiceForAWatchedVideoOnly) {
    app->ads().SetRewardedAvailable(false);
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    OpenPopup();
    automation->Advance(1.0f);
    EXPECT_FALSE(automation->IsInteractable("btnDouble")) << "no video to watch";
    EXPECT_FLOAT_EQ(automation->Opacity("btnDouble"), 0.75f);
    app->ads().SetRewardedAvailable(true);
    // The open popup notices the new video by itself within this time, with no need to reopen it.
    automation->Advance(0.6f);
    ASSERT_TRUE(automation->IsInteractable("btnDouble"));

    // Skipped: nothing paid, nothing recorded, both buttons work again.
    Tap("btnDouble");
    EXPECT_FALSE(automation->IsInteractable("daily_rewards_popup/btnCollect"));
    WatchVideo(1.0f);
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_TRUE(Widget().isRewardReady);
    EXPECT_TRUE(automation->IsInteractable("daily_rewards_popup/btnCollect"));
    automation->Advance(0.6f);
    ASSERT_TRUE(automation->IsInteractable("btnDouble"));

    // Watched to the end: twice the amount, and the claim is recorded.
    Tap("btnDouble");
    WatchVideo(app->ads().countdownSeconds + 0.5f);
    automation->Advance(4.0f);
    EXPECT_FALSE(app->popups().IsShown(POPUP));
    // 100 at the start plus twice the first reward of 10.
    EXPECT_EQ(Gems(), 120);
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_FALSE(Widget().isRewardReady);
}

TEST_F(DailyRewardsTest, TheStoredIndexIsTakenRoundTheList) {
    struct Case {
        std::int64_t stored;
        const char* shown;
        std::int64_t next;
    };
    // The list is a week: 10, 15, 20, 25, 30, 40, 50.
    const Case cases[] = {{6, "50", 0}, {7, "10", 1}, {9, "20", 3}, {-1, "50", 0}, {1002, "15", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaving the scene drops the old widget, so the one built next reads the index stored
        // below.
        ASSERT_TRUE(app->LoadScene(OTHER_SCENE));
        automation->Frames(2);
        GetSettingsStore().SetInt(StoredKeys::NEXT_REWARD_INDEX, c.stored);
        // Without a stored claim, StartReady counts as a first start again.
        GetSettingsStore().DeleteKey(StoredKeys::REWARD_CLAIM_DATETIME);
        StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
        OpenPopup();
        EXPECT_EQ(Read("rewardText"),
                  std::string("Today's reward: <color=#E5650A>") + c.shown + "</color> gems!");
        Tap("btnCollect");
        automation->Advance(4.0f);
        EXPECT_EQ(StoredIndex(), c.next);
    }
}

TEST_F(DailyRewardsTest, AClaimTimeInTheFutureCountsFromNow) {
    GetSettingsStore().SetString(StoredKeys::REWARD_CLAIM_DATETIME, "2026-04-01 12:00:00");
    SetClock("2026-03-09 09:00:00");
    // Must exist before the scene opens, since the message is logged while the widget loads the
    // claim.
    LogCapture log;
    OpenScene();
    EXPECT_TRUE(log.Contains("Reward claim time in the future")) << log.Text();
    // The future time is replaced by the current one; otherwise the player would wait until April
    // for the gift.
    EXPECT_EQ(StoredClaim(), "2026-03-09 09:00:00");
    automation->Advance(1.0f);
    EXPECT_EQ(Read("timerText").substr(0, 6), "22:59:");
    SetClock("2026-03-10 08:00:00");
    automation->Advance(5.0f);
    EXPECT_TRUE(Widget().isRewardReady);
}

TEST_F(DailyRewardsTest, AnUnreadableClaimTimeCountsFromNow) {
    GetSettingsStore().SetString(StoredKeys::REWARD_CLAIM_DATETIME, "yesterday");
    SetClock("2026-03-09 09:00:00");
    OpenScene();
    EXPECT_EQ(StoredClaim(), "2026-03-09 09:00:00");
    EXPECT_FALSE(Widget().isRewardReady);
}

TEST_F(DailyRewardsTest, TheDirectClaimPaysOnlyAReadyReward) {
    SetClock("2026-03-09 09:00:00");
    OpenScene();
    Widget().OnClaimButtonClick();
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(StoredIndex(), 0);

    SetClock("2026-03-10 08:00:00");
    automation->Advance(5.0f);
    ASSERT_TRUE(Widget().isRewardReady);
    Widget().OnClaimButtonClick();
    // The first click used up the ready state, so the second pays nothing.
    Widget().OnClaimButtonClick();
    EXPECT_EQ(Gems(), 110);
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_FALSE(Widget().isRewardReady);
}

TEST_F(DailyRewardsTest, ScreenshotOfTheRewardPopupMidShower) {
    StartReady("2026-03-09 09:00:00", "2026-03-10 08:00:00");
    // A single reward of 30 fixes the amount in the pictures whatever the list holds.
    Widget().rewardsDB.rewards = {{RewardType::Gems, 30}};
    Widget().nextRewardIndex = 0;
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("rewards-gift-ready.png")));
    OpenPopup();
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("rewards-popup.png")));
    Tap("btnCollect");
    // Late enough for the first gems to have landed, while others are still in the air.
    automation->Advance(0.75f);
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("rewards-popup-shower.png")));
    automation->Advance(4.0f);
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("rewards-gift-waiting.png")));
}

}  // namespace
}  // namespace chess::testing
