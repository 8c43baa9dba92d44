// The gallery driven headless, as a person would use it.
#include <SDL.h>
#include <SDL_image.h>

#include "TestApp.h"
#include "platform/Widgets.h"

namespace chess::platform::testing {
namespace {

// Each test begins on a newly opened gallery, with counters at zero and no field focused. Widgets
// are reached by node name through bot_, while app_ exposes the application state behind them.
class GalleryTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        OpenGallery();
    }
    // A failed tap is recorded with the bot's reason but does not stop the test. Where a refusal
    // is the expected result, tests call TapNode directly, because this helper would count it as a
    // failure.
    bool Tap(const std::string& name) {
        std::string error;
        const bool ok = bot_->TapNode(name, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
};

TEST_F(GalleryTest, ButtonCountsClicksAndRefusedButtonTakesThePressOnly) {
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 0");
    Tap("Gallery Button");
    Tap("Gallery Button");
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 2");
    // One sound is logged per click. The size is asserted first because the next line indexes into
    // the history.
    ASSERT_EQ(app_->sound.History().size(), 2u);
    EXPECT_EQ(app_->sound.History()[0], "move-self");

    EXPECT_FALSE(bot_->IsInteractable("Disabled Button"));
    EXPECT_FLOAT_EQ(bot_->Opacity("Disabled Button"), 0.8f);
    EXPECT_FLOAT_EQ(bot_->Opacity("Gallery Button"), 1.0f);
    // Tap expects success, so a disabled button is still a valid target that receives the press;
    // what it withholds is the click, and the count stays at 2.
    Tap("Disabled Button");
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 2");

    // A press that moves off the button before the release is no click.
    const Rect rect = bot_->Find("Gallery Button")->CanvasRect();
    // Press and release each get a frame of their own, so the button has seen the press before the
    // pointer lets go 200 units past its right edge.
    app_->InjectPress(rect.Center());
    app_->Step();
    app_->InjectRelease({rect.x + rect.w + 200.0f, rect.Center().y});
    app_->Step();
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 2");
}

TEST_F(GalleryTest, ToggleSwitchesAndReports) {
    EXPECT_EQ(Text("Gallery Toggle"), "off");
    Tap("Gallery Toggle");
    EXPECT_EQ(Text("Gallery Toggle"), "on");
    // The toggle's own text and this line are separate nodes, so both the switch and its report to
    // the screen are checked.
    EXPECT_EQ(Text("Toggle State"), "Toggle: on");
    Tap("Gallery Toggle Label");  // the label is part of the toggle
    EXPECT_EQ(Text("Toggle State"), "Toggle: off");
}

TEST_F(GalleryTest, TypingEditsTheFocusedFieldOnly) {
    bot_->Type("ignored");  // nothing focused yet
    EXPECT_EQ(Text("Gallery Input"), "");
    Tap("Gallery Input");
    auto* field = bot_->Find("Gallery Input");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(app_->Focused(), field);
    // The edits run as follows: "Guest 42" loses its last character and becomes "Guest 4", Left
    // puts the caret before the 4, "1" makes "Guest 14", and Home followed by "A " gives "A Guest
    // 14".
    bot_->Type("Guest 42");
    bot_->PressKey(Key::Backspace);
    bot_->PressKey(Key::Left);
    bot_->Type("1");
    bot_->PressKey(Key::Home);
    bot_->Type("A ");
    EXPECT_EQ(Text("Gallery Input"), "A Guest 14");
    EXPECT_EQ(Text("Input Echo"), "Echo: A Guest 14");
    EXPECT_TRUE(bot_->IsVisible("Gallery Input Text"));
    EXPECT_FALSE(bot_->IsVisible("Gallery Input Placeholder"));
    // The F key types into the field instead of flipping full screen.
    bot_->Type("f");
    EXPECT_FALSE(app_->IsFullscreen());
    // The limit of 24 characters holds.
    bot_->PressKey(Key::End);
    // The field holds 11 characters by now, "A Guest 14" plus the f, so 13 of these 26 letters fit
    // before the limit of 24.
    bot_->Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text("Gallery Input").size(), 24u);
    bot_->PressKey(Key::Enter);
    EXPECT_EQ(app_->Focused(), nullptr);
    bot_->Type("more");
    EXPECT_EQ(Text("Gallery Input").size(), 24u);
}

TEST_F(GalleryTest, FKeyFlipsFullScreenWhenNoFieldIsFocused) {
    bot_->PressKey(Key::F);
    EXPECT_TRUE(app_->IsFullscreen());
    bot_->PressKey(Key::F);
    EXPECT_FALSE(app_->IsFullscreen());
}

TEST_F(GalleryTest, DropdownChoosesAnEntryAndClosesOnOutsideTap) {
    Tap("Gallery Dropdown");
    // Options are numbered from 0, so this is the fifth entry. The assertion stops the test if the
    // list did not open, as the tap below depends on it.
    ASSERT_TRUE(bot_->IsVisible("Gallery Dropdown Option 4"));
    Tap("Gallery Dropdown Option 4");
    EXPECT_FALSE(bot_->IsVisible("Gallery Dropdown Option 4"));
    EXPECT_EQ(Text("Gallery Dropdown"), "Master");
    EXPECT_EQ(Text("Dropdown State"), "Strength: Master");

    // Open again and tap beside the list: it closes, and the tap does not reach the button below.
    Tap("Gallery Dropdown");
    ASSERT_TRUE(bot_->IsVisible("Gallery Dropdown Option 0"));
    // This taps a point instead of a named node, so the press goes to whatever lies on top there,
    // which is the open dropdown and not the button.
    bot_->Tap(bot_->Find("Gallery Button")->CanvasRect().Center());
    EXPECT_FALSE(bot_->IsVisible("Gallery Dropdown Option 0"));
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 0");
    EXPECT_EQ(Text("Gallery Dropdown"), "Master");
}

TEST_F(GalleryTest, ListScrollsToItsEndAndByDragging) {
    // The cast gives access to the scroll offset and position. It yields null both for a missing
    // node and for one of another type, and the assertion catches either.
    auto* list = dynamic_cast<ScrollView*>(bot_->Find("Gallery List"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(bot_->IsVisible("Row 1"));
    EXPECT_FALSE(bot_->IsVisible("Row 30"));
    Tap("List End");
    EXPECT_TRUE(bot_->IsVisible("Row 30"));
    // On failure the message adds the row's position and whether a clip applied, which tells a
    // wrong scroll offset from missing clipping.
    EXPECT_FALSE(bot_->IsVisible("Row 1"))
        << bot_->Find("Row 1")->CanvasRect().y << " clip "
        << bot_->Find("Row 1")->ComputeDrawState().clip.has_value();
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1.0f);
    // Row 30's bottom sits on the list's bottom edge.
    EXPECT_NEAR(bot_->Find("Row 30")->CanvasRect().y + 70.0f,
                list->CanvasRect().y + list->CanvasRect().h, 0.5f);

    // Dragging down by 300 units scrolls back by 300; a row under a drag is not tapped.
    const float before = list->Offset();
    const Vec2 start = list->CanvasRect().Center();
    bot_->Drag(start, start + Vec2{0.0f, 300.0f});
    EXPECT_NEAR(list->Offset(), before - 300.0f, 0.5f);

    // Rows outside the view cannot be tapped through the clip.
    Tap("List Start");
    EXPECT_FLOAT_EQ(list->Offset(), 0.0f);
    std::string error;
    // TapNode is called directly because the refusal is the point, and the error text confirms
    // that it was refused for visibility.
    EXPECT_FALSE(bot_->TapNode("Row 30", &error));
    EXPECT_NE(error.find("not visible"), std::string::npos);

    // The horizontal strip stays at its right end as moves are added.
    auto* strip = dynamic_cast<ScrollView*>(bot_->Find("Gallery Strip"));
    ASSERT_NE(strip, nullptr);
    // The test never scrolls the strip itself, so the position of 1 checked below has to come from
    // the strip following its new content.
    for (int i = 0; i < 3; ++i) Tap("Add Move");
    EXPECT_TRUE(bot_->IsVisible("Move 7"));
    EXPECT_FALSE(bot_->IsVisible("Move 1"));
    EXPECT_FLOAT_EQ(strip->NormalizedPosition(), 1.0f);
    EXPECT_EQ(Text("Move 7 Text"), "7. Bb5a4");
}

TEST_F(GalleryTest, PopupIsShownWithItsDataBlocksTheScreenAndHidesAnimated) {
    Tap("Show Popup");
    // IsShown changes at once, while opacity follows the animation. The same split appears on
    // closing, where the popup already counts as hidden while its message is still fading.
    EXPECT_TRUE(app_->popups().IsShown("gallery_popup"));
    EXPECT_LT(bot_->Opacity("Popup Message"), 1.0f);  // fading in
    bot_->Advance(0.25f);
    EXPECT_FLOAT_EQ(bot_->Opacity("Popup Message"), 1.0f);
    EXPECT_EQ(Text("Popup Message"), "Popups are shown by id with in-data values.");
    EXPECT_EQ(Text("Popup Number"), "Shown with 42 and true");

    // The scrim takes taps meant for the screen beneath.
    bot_->Tap(bot_->Find("Gallery Button")->CanvasRect().Center());
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 0");

    Tap("Popup Close");
    EXPECT_FALSE(app_->popups().IsShown("gallery_popup"));
    EXPECT_TRUE(bot_->IsVisible("Popup Message"));  // still fading out
    bot_->Advance(0.25f);
    EXPECT_FALSE(bot_->IsVisible("Popup Message"));
    // Once the fade has ended the button works again. A count of 1 also shows that the earlier tap
    // on the scrim was not delivered late.
    Tap("Gallery Button");
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 1");
}

TEST_F(GalleryTest, FadeGoesThroughBlackToTheOtherScreenAndBack) {
    Tap("Next Scene");
    EXPECT_EQ(app_->CurrentSceneName(), "Gallery");
    EXPECT_TRUE(app_->IsFading());
    // Speed 2: half a second to black, then the new screen, then half a second back.
    bot_->Advance(0.4f);
    EXPECT_EQ(app_->CurrentSceneName(), "Gallery");
    // The total is now 0.55 seconds, just past the swap at 0.5. The black layer has been fading
    // for 0.05 seconds at speed 2, so its opacity is near 0.9, above the 0.8 checked below.
    bot_->Advance(0.15f);
    EXPECT_EQ(app_->CurrentSceneName(), "GalleryNext");
    EXPECT_GT(bot_->Opacity("Fade"), 0.8f);
    EXPECT_FALSE(bot_->TapNode("Back To Gallery"));  // the black layer is on top
    bot_->Advance(0.5f);
    EXPECT_FALSE(app_->IsFading());
    EXPECT_EQ(bot_->Find("Gallery Button"), nullptr);  // the old screen is gone
    Tap("Back To Gallery");
    // At speed 4 each half takes 0.25 seconds, so 0.6 covers the whole fade of 0.5.
    bot_->Advance(0.6f);  // speed 4 both ways
    EXPECT_EQ(app_->CurrentSceneName(), "Gallery");
    EXPECT_FALSE(app_->IsFading());
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 0");  // a new screen, not the old one
}

TEST_F(GalleryTest, GameTimeRoutinesStopUnderAPausedTimeScaleAndRealTimeOnesGoOn) {
    // Both routines tick every half second. One second gives 2 ticks each; two more seconds under
    // the pause add 4 real ticks, making 6, and no game ticks.
    bot_->Advance(1.0f);
    EXPECT_EQ(Text("Game Ticks"), "Game ticks: 2");
    EXPECT_EQ(Text("Real Ticks"), "Real ticks: 2");
    Tap("Pause Time");
    EXPECT_FLOAT_EQ(app_->TimeScale(), 0.0f);
    // Read after the pause took effect, so the exact comparison below proves that the game clock
    // stood still.
    const double gameTime = app_->GameTime();
    bot_->Advance(2.0f);
    EXPECT_EQ(Text("Game Ticks"), "Game ticks: 2");
    EXPECT_EQ(Text("Real Ticks"), "Real ticks: 6");
    EXPECT_DOUBLE_EQ(app_->GameTime(), gameTime);
    // The same button resumes time, and the half second that follows yields the third game tick.
    Tap("Pause Time");
    bot_->Advance(0.5f);
    EXPECT_EQ(Text("Game Ticks"), "Game ticks: 3");
}

TEST_F(GalleryTest, TweensEndExactlyOnTheirTargets) {
    Node* quad = bot_->Find("Tween Quad");
    ASSERT_NE(quad, nullptr);
    const Vec2 start = quad->position;
    Tap("Run Tween");
    // This is half of a 0.6 second tween, so the quad should have moved about 50 of its 200 units.
    // The tolerance of 8 leaves room for frame steps.
    bot_->Advance(0.3f);
    // In-quad easing: halfway through the time, a quarter of the way.
    EXPECT_NEAR(quad->position.x, start.x + 200.0f * 0.25f, 8.0f);
    // At 0.7 seconds the tween is over. Exact equality holds only if the last step sets the target
    // itself instead of leaving a rounding remainder, and a finished tween must no longer be
    // counted for the node.
    bot_->Advance(0.4f);
    EXPECT_EQ(quad->position, (Vec2{start.x + 200.0f, start.y}));
    EXPECT_EQ(quad->scale, (Vec2{0.6f, 0.6f}));
    EXPECT_EQ(quad->color, palette::ACCENT);
    EXPECT_EQ(app_->tweens.Count(*quad), 0u);

    // The jump lands, and the star's punch returns to its rest scale.
    Node* star = bot_->Find("Punch Star");
    Tap("Run Jump");
    // By 0.55 seconds the jump has landed, which plays the sound and starts the punch, so the star
    // is caught away from its rest scale.
    bot_->Advance(0.55f);
    ASSERT_FALSE(app_->sound.History().empty());
    EXPECT_EQ(app_->sound.History().back(), "collected");
    EXPECT_NE(star->scale, (Vec2{1.0f, 1.0f}));
    bot_->Advance(0.3f);
    EXPECT_EQ(star->scale, (Vec2{1.0f, 1.0f}));
}

TEST_F(GalleryTest, ScreenshotShowsTheRedQuadWhereItWasPlaced) {
    const auto file = ArtifactPath("gallery.png");
    ASSERT_TRUE(bot_->Screenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->format->BytesPerPixel, 3);  // 24-bit RGB
    // RGBA32 puts the bytes in red, green, blue, alpha order on any machine, four to a pixel,
    // which the lambda below relies on. The result is a separate surface, so the loaded one can be
    // freed straight away.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    // The exact size matters because canvas coordinates are used below as pixel indices without
    // scaling.
    ASSERT_EQ(picture->w, 1080);
    ASSERT_EQ(picture->h, 1920);
    auto pixel = [picture](int x, int y) {
        // Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
        const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        return Color::Rgba8(row[x * 4], row[x * 4 + 1], row[x * 4 + 2]);
    };
    const Rect red = bot_->Find("Red Quad")->CanvasRect();
    EXPECT_EQ(pixel(static_cast<int>(red.Center().x), static_cast<int>(red.Center().y)),
              palette::WARNING);
    // Samples 3 pixels inside the corner and 6 pixels outside the left and right edges pin down
    // the quad's place and width while keeping clear of the edges themselves.
    EXPECT_EQ(pixel(static_cast<int>(red.x + 3), static_cast<int>(red.y + 3)), palette::WARNING);
    EXPECT_EQ(pixel(static_cast<int>(red.x - 6), static_cast<int>(red.Center().y)),
              palette::BACKGROUND);
    EXPECT_EQ(pixel(static_cast<int>(red.x + red.w + 6), static_cast<int>(red.Center().y)),
              palette::BACKGROUND);
    SDL_FreeSurface(picture);
}

TEST_F(GalleryTest, AdsStandInsShowCountdownsAndReportTheResult) {
    Tap("Show Banner");
    EXPECT_TRUE(bot_->IsVisible("Ad Banner"));
    Tap("Show Rewarded");
    EXPECT_TRUE(bot_->IsVisible("Ad Rewarded"));
    Tap("Ad Close");  // before the end: skipped
    EXPECT_EQ(Text("Status Text"), "Video skipped");
    Tap("Show Rewarded");
    // The length is read from the ads object, so the test still passes the end if the countdown is
    // changed. The same close button now reports a reward, where the earlier press reported a
    // skip.
    bot_->Advance(app_->ads().countdownSeconds + 0.1f);
    EXPECT_EQ(Text("Ad Countdown"), "Finished");
    Tap("Ad Close");
    EXPECT_EQ(Text("Status Text"), "Reward earned");

    Tap("Show Interstitial");
    EXPECT_FALSE(bot_->IsVisible("Ad Close"));  // no way out before the countdown ends
    bot_->Advance(app_->ads().countdownSeconds + 0.1f);
    Tap("Ad Close");
    EXPECT_EQ(Text("Status Text"), "Interstitial closed");
    // With none available the tap reports straight away, and there is no countdown to wait for.
    app_->ads().SetInterstitialAvailable(false);
    Tap("Show Interstitial");
    EXPECT_EQ(Text("Status Text"), "No interstitial available");
}

TEST_F(GalleryTest, ShareWritesTheScreenAndToastsWhereItIs) {
    Tap("Take Screenshot");
    const auto file = app_->folders.cache / "shared img.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    // One path is followed through three places: the file on disk, the share request and the toast
    // text. The size check guards the indexing below.
    ASSERT_EQ(app_->device.SharedFiles().size(), 1u);
    EXPECT_EQ(app_->device.SharedFiles()[0], file);
    EXPECT_NE(app_->popups().ToastText().find("shared img.png"), std::string::npos);
    // Three seconds are enough for the toast to expire, after which its text reads as empty.
    bot_->Advance(3.0f);
    EXPECT_EQ(app_->popups().ToastText(), "");
}

TEST_F(GalleryTest, PauseAndResumeReachTheScreen) {
    app_->SimulatePause(true);
    // A frame is run after each change so that the screen has handled it before its status text is
    // read.
    app_->Step();
    EXPECT_EQ(Text("Status Text"), "Paused");
    app_->SimulatePause(false);
    app_->Step();
    EXPECT_EQ(Text("Status Text"), "Resumed");
}

}  // namespace
}  // namespace chess::platform::testing
