// Life on a phone, headless: touches, the back key, going to the background, the notch.
#include <SDL.h>

#include <sstream>
#include <vector>

#include "TestApp.h"
#include "platform/Popups.h"
#include "platform/Widgets.h"

namespace chess::platform::testing {
namespace {

// A popup with the cross in its corner, and one without a way out but its own choice.
class CrossPopup : public Popup {
public:
    void Build(App&) override {
        MakeCard(500.0f, "Cross");
        AddCloseButton();
    }
};
class ChoicePopup : public Popup {
public:
    void Build(App&) override {
        MakeCard(500.0f, "Choose");
        AddButton("btnChoose", "Choose", {0.0f, 100.0f});
    }
};

class PhoneLifeTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        OpenGallery();
    }
    // A finger event at a canvas point (SDL gives fingers in 0..1 of the picture).
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 canvas,
                SDL_TouchID touch = 1 /* a touch screen */) {
        const Graphics& graphics = app_->graphics();
        const Vec2 pixel = graphics.ViewOffset() + canvas * graphics.ViewScale();
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = finger;
        event.tfinger.x = pixel.x / graphics.OutputWidth();
        event.tfinger.y = pixel.y / graphics.OutputHeight();
        app_->HandleEvent(event);
    }
    Vec2 Centre(const std::string& name) {
        Node* node = bot_->Find(name);
        EXPECT_NE(node, nullptr) << name;
        return node == nullptr ? Vec2{} : node->CanvasRect().Center();
    }
    void Event(Uint32 type, Uint8 windowEvent = 0, SDL_Keycode key = 0) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        if (type == SDL_KEYDOWN) event.key.keysym.sym = key;
        app_->HandleEvent(event);
    }
};

TEST_F(PhoneLifeTest, OneFingerTapsAndDragsAsTheMouseDoesAndOthersAreIgnored) {
    const Vec2 button = Centre("Gallery Button");
    Finger(SDL_FINGERDOWN, 7, button);
    Finger(SDL_FINGERDOWN, 8, button + Vec2{0, 400});  // a second finger: not the pointer
    Finger(SDL_FINGERUP, 8, button + Vec2{0, 400});
    app_->Step();
    EXPECT_TRUE(app_->input.Down());
    Finger(SDL_FINGERUP, 7, button);
    app_->Step();
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 1");

    // The mouse events SDL would make from that touch, and touches made from the mouse, are
    // not a second tap.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    app_->HandleEvent(mouse);
    mouse.type = SDL_MOUSEBUTTONUP;
    app_->HandleEvent(mouse);
    Finger(SDL_FINGERDOWN, 9, button, SDL_MOUSE_TOUCHID);
    Finger(SDL_FINGERUP, 9, button, SDL_MOUSE_TOUCHID);
    app_->Step();
    EXPECT_EQ(Text("Clicks Text"), "Clicks: 1");

    // A finger that moves is a drag, from its press to its release.
    const Vec2 from{900, 1100};
    Finger(SDL_FINGERDOWN, 3, from);
    app_->Step();
    Finger(SDL_FINGERMOTION, 3, from + Vec2{0, 60});
    app_->Step();
    EXPECT_TRUE(app_->input.Dragging());
    EXPECT_NEAR(app_->input.Position().y, from.y + 60, 1.0f);
    Finger(SDL_FINGERUP, 3, from + Vec2{0, 90});
    app_->Step();
    EXPECT_TRUE(app_->input.DragReleased());
    EXPECT_FALSE(app_->input.Down());
}

TEST_F(PhoneLifeTest, TheBackKeyClosesTheTopPopupByItsCrossElseActsAsTheScreensBack) {
    int backs = 0;
    app_->CurrentScene()->onBack = [&] { ++backs; };
    app_->popups().Register("cross_popup", [] { return std::make_unique<CrossPopup>(); });
    app_->popups().Register("choice_popup", [] { return std::make_unique<ChoicePopup>(); });

    for (const SDL_Keycode key : {SDLK_AC_BACK, SDLK_ESCAPE}) {
        Event(SDL_KEYDOWN, 0, key);
        app_->Step();
    }
    EXPECT_EQ(backs, 2);

    ASSERT_TRUE(app_->popups().Show("cross_popup"));
    bot_->Advance(0.25f);
    bot_->PressKey(Key::Back);
    bot_->Advance(0.25f);
    EXPECT_FALSE(app_->popups().IsShown("cross_popup"));
    // A popup that asks for a choice stays, and the screen does not go back under it.
    ASSERT_TRUE(app_->popups().Show("choice_popup"));
    bot_->Advance(0.25f);
    bot_->PressKey(Key::Back);
    bot_->Advance(0.25f);
    EXPECT_TRUE(app_->popups().IsShown("choice_popup"));
    EXPECT_EQ(backs, 2);
}

TEST_F(PhoneLifeTest, TheBackKeyTapsTheScreensBackButtonOnlyWhileItIsUsable) {
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    auto* back = dynamic_cast<Button*>(bot_->Find("Back To Gallery"));
    ASSERT_NE(back, nullptr);
    back->SetInteractable(false);
    bot_->PressKey(Key::Back);
    bot_->Advance(1.0f);
    EXPECT_EQ(app_->CurrentSceneName(), GALLERY_NEXT_SCENE);
    back->SetInteractable(true);
    bot_->PressKey(Key::Back);
    bot_->Advance(1.0f);
    EXPECT_EQ(app_->CurrentSceneName(), GALLERY_SCENE);
}

// A hidden or minimised window is the desktop's background; the screen hears of it before the
// app-wide listeners, so it can save first.
TEST_F(PhoneLifeTest, AHiddenOrMinimisedWindowPausesTheAppAndTheScreenHearsFirst) {
    std::vector<std::string> heard;
    app_->pauseListeners.push_back([&](bool paused) {
        heard.push_back(std::string(paused ? "paused" : "resumed") + " after " +
                        Text("Status Text"));
    });
    const std::pair<Uint8, Uint8> cases[] = {
        {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    for (const auto& [away, back] : cases) {
        Event(SDL_WINDOWEVENT, away);
        EXPECT_TRUE(app_->IsPaused());
        Event(SDL_WINDOWEVENT, away);  // said twice: paused once
        Event(SDL_WINDOWEVENT, back);
        EXPECT_FALSE(app_->IsPaused());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"paused after Paused", "resumed after Resumed",
                                               "paused after Paused", "resumed after Resumed"}));

    std::istringstream script("pause\nexpect-text \"Status Text\" Paused\nresume\n");
    std::ostringstream out;
    EXPECT_TRUE(bot_->RunScript(script, out).ok) << out.str();
    EXPECT_FALSE(app_->IsPaused());
    EXPECT_EQ(Text("Status Text"), "Resumed");
}

// A notch of 200 pixels: the canvas is drawn below it, and a touch there reaches nothing.
TEST(SafeArea, TheTopOfThePictureIsKeptClearOfTheCanvas) {
    const auto folder = FreshFolder();
    SetLogListener([](std::string_view) {});
    AppConfig config;
    config.headless = true;
    config.audio = false;
    config.safeAreaTop = 200;
    config.folders.privateData = folder / "data";
    config.folders.cache = folder / "cache";
    config.logFileName.clear();
    {
        App app(config);
        ASSERT_TRUE(app.Ok()) << app.Error();
        app.RegisterScene("Red", [] { return std::make_unique<Scene>(); });
        ASSERT_TRUE(app.LoadScene("Red"));
        app.Step();
        auto* band = app.LayerRoot(Layer::Scene)
                         .Add<Quad>("band", Vec2{CANVAS_WIDTH, 60.0f}, Color(1, 0, 0, 1));
        band->pivot = {0, 0};
        band->hitTarget = true;
        app.Step();
        EXPECT_NEAR(app.graphics().PixelToCanvas({540, 200}).y, 0.0f, 0.01f);
        EXPECT_NEAR(app.graphics().PixelToCanvas({540, 1920}).y, CANVAS_HEIGHT, 0.01f);
        SDL_Surface* picture = app.CaptureScreen();
        ASSERT_NE(picture, nullptr);
        auto redAt = [&](int y) {
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            const Uint8* pixel = row + 540 * 3;  // RGB24: red, green, blue in that order
            return pixel[0] > 200 && pixel[1] < 50 && pixel[2] < 50;
        };
        EXPECT_FALSE(redAt(20));
        EXPECT_FALSE(redAt(190));
        EXPECT_TRUE(redAt(210));
        // The notch shows the app's background, as any band beside the canvas does, not black.
        for (const int y : {20, 190}) {
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            const Uint8* pixel = row + 540 * 3;
            EXPECT_EQ(pixel[0], palette::BACKGROUND.R8()) << y;
            EXPECT_EQ(pixel[1], palette::BACKGROUND.G8()) << y;
            EXPECT_EQ(pixel[2], palette::BACKGROUND.B8()) << y;
        }
        SaveSurfacePng(picture, ArtifactPath("safe-area-top.png"));
        SDL_FreeSurface(picture);
        // A touch in the notch is above the canvas: the band is not hit.
        EXPECT_EQ(app.HitTest(app.graphics().PixelToCanvas({540, 100})), nullptr);
        EXPECT_EQ(app.HitTest(app.graphics().PixelToCanvas({540, 230})), band);
    }
    SetLogListener({});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace chess::platform::testing
