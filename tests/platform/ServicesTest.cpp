// The services around the screens: sounds, piece atlases, popups, ads, analytics, device,
// folders and threads.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "TestApp.h"
#include "platform/Atlas.h"
#include "platform/Folders.h"
#include "platform/Timing.h"
#include "platform/settings/SettingsStore.h"

namespace chess::platform::testing {
namespace {

// Exercises the platform services directly and through a headless app. Tests on ServicesTest get a
// running app and bot from the shared fixture, act on a service, step frames with the bot where
// time matters, and then read back the service's own record, the captured log or the files it
// wrote. The plain tests need no fixture because they build their own objects. Several tests rest
// on the order of calls, above all where a screen change, a new app or a second thread is
// involved.
TEST(SoundClips, ARecipeIsSynthesisedAtItsLengthAndEndsWithoutAClick) {
    using Kind = Tone::Kind;
    const ClipRecipe knock{
        0.2, {{Kind::Click, 0, 0, 0.01, 0.5, 0.15, 3}, {Kind::Knock, 0, 500, 0.04, 1}}};
    const auto samples = Sound::Synthesize(knock, 44100);
    // 0.2 s at 44100 samples a second gives 8820 samples.
    EXPECT_EQ(samples.size(), 8820u);
    short peak = 0;
    for (short v : samples) peak = std::max<short>(peak, static_cast<short>(std::abs(v)));
    // The largest 16-bit sample is 32767, so the loudest point must reach about three quarters of
    // the range.
    EXPECT_GT(peak, 25000) << "clips are normalised";
    // A clip that stops far from zero jumps to silence, which is heard as a click. The last sample
    // must stay below 1 percent of the range.
    EXPECT_LT(std::abs(samples.back()), 200);
    EXPECT_NE(Sound::Synthesize({0.2, {{Kind::Bell, 0, 500, 0.1, 1}}}, 44100), samples);
}

class ServicesTest : public HeadlessAppTest {};

TEST_F(ServicesTest, SoundSwitchesDecideWhatPlays) {
    app_->sound.Define("tap", {0.1, {{Tone::Kind::Knock, 0, 600, 0.03, 1}}});
    app_->sound.Define("ding", {0.3, {{Tone::Kind::Bell, 0, 880, 0.2, 1}}});
    app_->sound.Play("tap");
    app_->sound.SetEffectsOn(false);
    app_->sound.Play("ding");
    app_->sound.SetEffectsOn(true);
    app_->sound.Play("no-such-sound");
    app_->sound.Play("no-such-sound");
    // The history holds what really played: "ding" was asked for while effects were off and is not
    // made up for when they come back, and the unknown name leaves no entry.
    EXPECT_EQ(app_->sound.History(), (std::vector<std::string>{"tap"}));
    // The first and the last match are at the same place when the line was not logged twice.
    EXPECT_EQ(log_.find("No sound named no-such-sound"),
              log_.rfind("No sound named no-such-sound"));  // once
    app_->sound.PlayMusic();
    EXPECT_TRUE(app_->sound.MusicPlaying());
    app_->sound.SetMusicOn(false);
    EXPECT_FALSE(app_->sound.MusicPlaying());
    app_->sound.SetMusicOn(true);  // the wish to play music is remembered
    EXPECT_TRUE(app_->sound.MusicPlaying());
}

TEST_F(ServicesTest, PopupsAreShownByIdStackAndGoWithTheirScreen) {
    OpenGallery();
    // The last argument makes the registration app-wide, so it outlasts the screen change at the
    // end of the test, unlike the gallery's own popup.
    app_->popups().Register(
        "message", [] { return std::make_unique<MessagePopup>("Notice"); }, true);
    EXPECT_FALSE(app_->popups().Show("never-registered"));
    EXPECT_NE(log_.find("No popup registered as never-registered"), std::string::npos);
    ASSERT_TRUE(app_->popups().Show("gallery_popup", {std::string("first"), int64_t{1}, false}));
    ASSERT_TRUE(app_->popups().Show(
        "message",
        {std::string("Load failed. Please check your internet connection and try again.")}));
    bot_->Advance(0.25f);
    // The ids are listed in the order shown, with the top popup last.
    EXPECT_EQ(app_->popups().ShownIds(), (std::vector<std::string>{"gallery_popup", "message"}));
    EXPECT_EQ(Text("message Body"),
              "Load failed. Please check your internet connection and try again.");
    std::string error;
    // TapNode refuses a node that lies under something else and gives the reason in error, so a
    // test cannot press what a user could not reach.
    EXPECT_FALSE(bot_->TapNode("Popup Close", &error));  // the later popup is on top
    EXPECT_NE(error.find("covered"), std::string::npos) << error;
    ASSERT_TRUE(bot_->TapNode("message OK"));
    bot_->Advance(0.25f);
    EXPECT_EQ(app_->popups().ShownIds(), (std::vector<std::string>{"gallery_popup"}));

    // A screen change drops the screen's popups; the app-wide one stays registered.
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    app_->Step();
    EXPECT_TRUE(app_->popups().ShownIds().empty());
    EXPECT_FALSE(app_->popups().IsRegistered("gallery_popup"));
    EXPECT_TRUE(app_->popups().IsRegistered("message"));
}

// A card of its own size with only the corner cross.
class CrossOnlyPopup : public Popup {
public:
    void Build(App&) override {
        MakeCard(500.0f, "Cross");
        cross = AddCloseButton();
    }
    // Null until Build has run; kept so that the test can look at the button's place and parent.
    Button* cross = nullptr;
};

TEST_F(ServicesTest, TheCornerCrossSitsOnTheCardAndHidesItsPopup) {
    OpenGallery();
    app_->popups().Register("cross_popup", [] { return std::make_unique<CrossOnlyPopup>(); });
    ASSERT_TRUE(app_->popups().Show("cross_popup"));
    bot_->Advance(0.25f);
    // Get is asked for the id whose factory above makes a CrossOnlyPopup, which is what makes the
    // cast valid.
    auto* popup = static_cast<CrossOnlyPopup*>(app_->popups().Get("cross_popup"));
    ASSERT_NE(popup->cross, nullptr);
    EXPECT_EQ(popup->cross->name, "btnClose");
    EXPECT_EQ(popup->cross->Parent(), popup->Card());
    // Positions count from the middle of the card. Its right edge is at 450 and its top at -250,
    // half of the height 500, and the cross sits 66 inside both: 384 and -184.
    EXPECT_FLOAT_EQ(popup->cross->position.x, 450.0f - 66.0f);
    EXPECT_FLOAT_EQ(popup->cross->position.y, -250.0f + 66.0f);
    // The path names the button below its popup, since btnClose alone could fit other popups too.
    ASSERT_TRUE(bot_->TapNode("cross_popup/btnClose"));
    bot_->Advance(0.25f);
    EXPECT_FALSE(app_->popups().IsShown("cross_popup"));
}

// Kept objects are looked up by their type, so the test needs a type of its own.
struct CarriedData {
    std::string title;
};

TEST_F(ServicesTest, AppWideObjectsOutliveScreensAndPersistentRoutinesKeepRunning) {
    app_->Keep(std::make_unique<CarriedData>()).title = "Play computer";
    int appTicks = 0, screenTicks = 0;
    // Only the address matters: it identifies the owner of the routines.
    const int owner = 0;
    // The switch applies to routines started while it is on. It has to go off again before the
    // screen's routine starts, or that one would outlive its screen as well.
    app_->routines.SetPersistent(true);
    // Returning true keeps the routine going; the count is above 0 after the increment, so it goes
    // on.
    app_->routines.Every(&owner, 0.1f, TimeKind::Real, [&] { return ++appTicks > 0; });
    app_->routines.SetPersistent(false);
    OpenGallery();
    app_->routines.Every(&owner, 0.1f, TimeKind::Real, [&] { return ++screenTicks > 0; });
    bot_->Advance(0.5f);
    ASSERT_TRUE(app_->LoadScene(GALLERY_NEXT_SCENE));
    bot_->Advance(0.5f);
    ASSERT_NE(app_->Find<CarriedData>(), nullptr);
    EXPECT_EQ(app_->Find<CarriedData>()->title, "Play computer");
    EXPECT_EQ(app_->Find<int>(), nullptr);
    // Half a second at one tick per 0.1 s gives 5, and the half second after the screen change
    // adds none.
    EXPECT_EQ(screenTicks, 5);  // stopped with its screen
    // The app's routine sees both half seconds and the single frame of OpenGallery, about 1.02 s,
    // which makes 10 ticks.
    EXPECT_EQ(appTicks, 10);
}

TEST_F(ServicesTest, ANewAppStartsWithNewKeptObjects) {
    // Kept makes the object on first use, and the next line shows by address that it lives in the
    // app's set.
    Kept<CarriedData>().title = "first run";
    EXPECT_EQ(&Kept<CarriedData>(), app_->Find<CarriedData>());
    // The bot was built on a reference to the app, so it goes first.
    bot_.reset();
    app_.reset();
    // Without an app the process's own set serves, and it has never seen the first run's object.
    EXPECT_EQ(Kept<CarriedData>().title, "");
    // With no app alive, Current is the process's own set. Its object is dropped so that it does
    // not stay behind for later tests.
    KeptObjects::Current().Drop<CarriedData>();
    AppConfig config;
    config.headless = true;
    config.folders.privateData = folder_ / "data2";
    config.folders.cache = folder_ / "cache2";
    app_ = std::make_unique<App>(config);
    ASSERT_TRUE(app_->Ok()) << app_->Error();
    EXPECT_EQ(Kept<CarriedData>().title, "");
    bot_ = std::make_unique<Automation>(*app_);
}

// Two screens under one name would leave it to the order of registration which one runs.
TEST_F(ServicesTest, AScreenIsRegisteredOnceAndOnlyAStandInReplacesIt) {
    // Replacing a name that was not registered is refused but leaves the app usable, whereas the
    // second registration below puts the app in an error state.
    EXPECT_FALSE(app_->ReplaceScene("Nowhere", [] { return std::make_unique<Scene>(); }));
    EXPECT_TRUE(app_->Ok());
    // The fixture has already registered the gallery, so this is the second registration under its
    // name.
    EXPECT_FALSE(app_->RegisterScene(GALLERY_SCENE, [] { return std::make_unique<Scene>(); }));
    EXPECT_FALSE(app_->Ok());
    EXPECT_EQ(app_->Error(), std::string("the screen ") + GALLERY_SCENE + " is registered twice");
    EXPECT_NE(log_.find("the screen Gallery is registered twice"), std::string::npos) << log_;
}

TEST(Fonts, AMissingFontStopsTheAppWithAClearMessage) {
    SetLogListener([](std::string_view) {});
    FontFiles fonts;
    // The default paths must pass, so the test needs the fonts installed on the machine.
    EXPECT_EQ(fonts.Check(), "");
    // A single path is changed, so the message has a single line.
    fonts.bold = "/nowhere/DejaVuSans-Bold.ttf";
    EXPECT_EQ(fonts.Check(),
              "missing font /nowhere/DejaVuSans-Bold.ttf (Debian package fonts-dejavu-core)\n");
    AppConfig config;
    config.headless = true;
    config.fonts = fonts;
    config.logFileName.clear();
    const auto folder = FreshFolder();
    config.folders.privateData = folder / "data";
    config.folders.cache = folder / "cache";
    App app(config);
    EXPECT_FALSE(app.Ok());
    EXPECT_NE(app.Error().find("/nowhere/DejaVuSans-Bold.ttf"), std::string::npos);
    app.Step();  // harmless
    // The listener is global to the process and would otherwise stay in place for the next test.
    SetLogListener({});
}

TEST(PopupData, ValuesReadBackWithFallbacks) {
    const PopupData data{int64_t{12}, int64_t{28}, true, false, std::string("Walnut"), 0.5};
    EXPECT_EQ(PopupInt(data, 0), 12);
    EXPECT_EQ(PopupInt(data, 1), 28);
    EXPECT_TRUE(PopupBool(data, 2));
    // A stored false must win over the fallback true, which shows that the fallback serves for
    // absent values and not for false ones.
    EXPECT_FALSE(PopupBool(data, 3, true));
    EXPECT_EQ(PopupString(data, 4), "Walnut");
    EXPECT_DOUBLE_EQ(PopupNumber(data, 5), 0.5);
    // The list has six values, so index 9 is past the end and the fallback comes back.
    EXPECT_EQ(PopupInt(data, 9, -1), -1);
    // Index 2 holds a bool; a value of the wrong type counts as absent and is not converted.
    EXPECT_EQ(PopupString(data, 2, "none"), "none");
}

TEST_F(ServicesTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheApp) {
    // The child inherits the app's signal settings; under a 64 KB limit a large value cannot be
    // stored, and the store must say so rather than the process dying.
    const std::filesystem::path file = folder_ / "limited.db";
    // A child process takes the limit, because a lowered hard limit could not be raised again for
    // the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{64 * 1024, 64 * 1024};
        // Going over this limit raises SIGXFSZ, which ends a process by default; a write returns
        // an error only if the signal is ignored or handled. The child leaves through _exit so
        // that it neither runs the remaining tests nor flushes buffers copied from the parent.
        // Codes 3, 4 and 5 tell which step went wrong.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        SettingsStore store(file, [](std::string_view) {});
        if (!store.IsOpen()) _exit(4);
        // The value has 1048576 bytes, 16 times the limit of 65536.
        const bool stored = store.SetString("big", std::string(1 << 20, 'x'));
        _exit(stored ? 5 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so death by signal is ruled out
    // first.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEvent) {
    app_->analytics.LogEvent("level_start", {{"screen_name", "Play Computer"}});
    app_->analytics.LogEvent("app_open", {{"item_name", "Chess \"Pro\""}});
    std::ifstream in(app_->folders.privateData / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // The app is still running, so LogEvent must have brought its lines to the file already. A
    // line that is not valid JSON throws here and fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Exactly two lines also means that the app adds no events of its own at the start; the checks
    // below index into both.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"]["screen_name"], "Play Computer");
    EXPECT_EQ(lines[1]["params"]["item_name"], "Chess \"Pro\"");
    EXPECT_TRUE(lines[1]["time"].is_number());
}

TEST_F(ServicesTest, DeviceStandInsLogWhatAPhoneWouldDo) {
    app_->device.Vibrate("short peek");
    app_->device.SetVibrationOn(false);
    app_->device.Vibrate("short pop");
    EXPECT_EQ(app_->device.Vibrations(), (std::vector<std::string>{"short peek"}));
    app_->device.CopyToClipboard("1. e4 e5");
    EXPECT_EQ(app_->device.ClipboardText(), "1. e4 e5");
    EXPECT_FALSE(app_->device.OpenUrl("market://details?id=com.example.chess"));
    EXPECT_NE(log_.find("Cannot open address here: market://details?id=com.example.chess"),
              std::string::npos);
    // The platform log also goes to the file in the private data folder.
    std::ifstream in(app_->folders.privateData / "chess.log");
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("Vibrate: short peek"), std::string::npos);
}

TEST_F(ServicesTest, AdsAvailabilityAndTheOnePopupRule) {
    EXPECT_TRUE(app_->ads().IsInterstitialAvailable());
    app_->ads().SetRewardedAvailable(false);
    bool called = false;
    // A refused video must not call back, or the caller would take it for a finished one.
    EXPECT_FALSE(app_->ads().ShowRewardedVideo([&](bool) { called = true; }));
    EXPECT_FALSE(called);
    ASSERT_TRUE(app_->ads().ShowInterstitial());
    EXPECT_FALSE(app_->ads().IsInterstitialAvailable());  // one overlay at a time
    // The countdown runs on real time, also while game time is paused.
    app_->SetTimeScale(0.0f);
    // The additional 0.05 s is three frames, so that rounding in the frame times cannot leave the
    // countdown just short.
    bot_->Advance(app_->ads().countdownSeconds + 0.05f);
    ASSERT_TRUE(bot_->TapNode("Ad Close"));
    EXPECT_FALSE(app_->ads().OverlayShown());
}

// The platform takes the app's folders as given and names none of the app's own: without them
// it writes only under the temporary folder, never into a user's data folder.
TEST(FolderResolution, GivenFoldersAreUsedAndCreatedAndMissingOnesAreTemporary) {
    const auto base =
        std::filesystem::temp_directory_path() / ("platform-folders-" + std::to_string(::getpid()));
    // What an earlier run left here would falsify the checks on which folders get created.
    std::filesystem::remove_all(base);
    FolderOverrides given;
    given.privateData = base / "mine";
    given.readOnlyData = base / "shipped";
    given.cache = base / "cache";
    Folders folders = ResolveFolders(given);
    EXPECT_EQ(folders.privateData, base / "mine");
    EXPECT_EQ(folders.readOnlyData, base / "shipped");
    EXPECT_EQ(folders.cache, base / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(base / "mine"));
    EXPECT_TRUE(std::filesystem::is_directory(base / "cache"));
    EXPECT_FALSE(std::filesystem::exists(base / "shipped"));  // read-only: never created
    folders = ResolveFolders();
    EXPECT_EQ(folders.privateData, std::filesystem::temp_directory_path() / "app-data");
    EXPECT_EQ(folders.cache, std::filesystem::temp_directory_path() / "app-cache");
    std::filesystem::remove_all(base);
}

TEST(Threads, MainQueueTimerAndWorker) {
    MainThreadQueue queue;
    std::vector<int> order;
    Worker worker;
    for (int i = 0; i < 5; ++i) {
        // The task runs on the worker and puts a second one in the main queue. The number is
        // captured by value, because the loop variable has moved on by the time either runs.
        worker.Post([&queue, &order, i] { queue.Post([&order, i] { order.push_back(i); }); });
    }
    // Without this wait RunPending could come before the worker has posted all five.
    worker.Drain();
    EXPECT_TRUE(order.empty());  // nothing runs until the main thread asks
    queue.RunPending();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

    // Atomic because the timer calls back on another thread while this one sleeps.
    std::atomic<bool> fired{false};
    OneShotTimer timer;
    timer.Start(std::chrono::milliseconds(20), [&] { fired.store(true); });
    // Ten times the delay, to leave room on a busy machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(fired.load());
    std::atomic<bool> cancelled{false};
    // The same timer can be started again after it has fired; 500 ms leaves ample time to cancel.
    timer.Start(std::chrono::milliseconds(500), [&] { cancelled.store(true); });
    timer.Cancel();
    EXPECT_FALSE(cancelled.load());

    Stopwatch watch;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    // Only a lower bound is tested, since a sleep may last longer than asked but not shorter.
    EXPECT_GE(watch.ElapsedMilliseconds(), 15);
}

TEST(RandomNumbers, SameSeedSameNumbersAndRangesHold) {
    // Equal seeds give equal numbers only while both generators get the same calls in the same
    // order, so each draw from a is matched by one from b.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        // The whole-number range leaves out its upper end, giving 0, 1 or 2, while the float range
        // below may reach its own.
        EXPECT_LT(x, 3);
        const float f = a.Range(0.5f, 1.25f);
        EXPECT_EQ(f, b.Range(0.5f, 1.25f));
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.25f);
    }
    // An empty range gives its lower end instead of failing.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace chess::platform::testing
