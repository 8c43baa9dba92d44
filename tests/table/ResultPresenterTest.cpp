// The pause before the result popup: 1 s, or 1.5 s and an interstitial when one is ready.
#include "TableTestSupport.h"

namespace chess::testing {
namespace {

class ResultPresenterTest : public TableTest {
protected:
    // Frames of 1/60 s from the confirmed surrender until the result popup shows, the tap's own
    // frame included (0 when it never does in 3 s).
    int FramesUntilResult() {
        StartGame("", true, /*friendGame=*/true);
        PlayMove("e2e4");
        PlayMove("e7e5");
        Tap("btnSurrender");
        bot->Advance(0.3f);
        Tap("resign_popup/btnResign");
        if (app->popups().IsShown("result_popup")) return 1;
        for (int frame = 2; frame <= 180; ++frame) {
            bot->Frames(1);
            if (app->popups().IsShown("result_popup")) return frame;
        }
        return 0;
    }
};

TEST_F(ResultPresenterTest, WithoutAnInterstitialTheResultShowsAfterOneSecond) {
    app->ads().SetInterstitialAvailable(false);
    EXPECT_EQ(FramesUntilResult(), 60);
    EXPECT_FALSE(app->ads().OverlayShown());
}

TEST_F(ResultPresenterTest, WithAnInterstitialTheResultShowsAfterItAndOneAndAHalfSeconds) {
    app->ads().SetInterstitialAvailable(true);
    EXPECT_EQ(FramesUntilResult(), 90);
    EXPECT_TRUE(app->ads().OverlayShown());
}

}  // namespace
}  // namespace chess::testing
