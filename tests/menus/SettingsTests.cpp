/*
 * Drives the settings tab of the menu through its nodes and compares what the switches show with
 * the managers' flags and the text in the settings store. The on/off switches that start on are
 * described in one table, which a single test loops over, including a restart of the app on the
 * same stored data. The other tests cover the switch that starts off, the knob's movement, the
 * buttons that open a page, and the way to the profile screens and back. The managers are
 * process-wide singletons, so a restart has to be simulated by closing the store and reloading
 * them.
 */
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "persistence/AppConfig.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/NotationManager.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "persistence/VibrationManager.h"

namespace chess {
namespace {

using testing::MenuTest;

class SettingsTest : public MenuTest {
protected:
    void OpenSettings() {
        OpenMenu();
        Tap("TabSettings");
    }
};

// Ties a switch on screen to the key it is stored under, the text expected there once it is off,
// and the manager's own flag, so the three can be checked against each other.
struct SwitchCase {
    const char* node;
    std::string_view key;
    // Compared character by character, so field order and spacing count.
    const char* storedOff;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    bool (*flag)();
};

// Holds only switches that start on. The one for short notation starts off and has its own test.
// The sound entry stores two flags, and its switch may change only the effects flag.
const SwitchCase SWITCHES[] = {
    {"switchSound", StoredKeys::SOUND_MANAGER,
     R"({"is_music_on":true,"is_sound_effects_on":false})",
     [] { return SoundSettingsManager::Instance().IsSoundEffectsOn(); }},
    {"switchVibration", StoredKeys::VIBRATION_MANAGER, R"({"is_vibration_on":false})",
     [] { return VibrationManager::Instance().IsVibrationOn(); }},
    {"switchLegalMoves", StoredKeys::LEGAL_MOVES_MANAGER, R"({"is_legal_moves_on":false})",
     [] { return LegalMovesManager::Instance().IsLegalMovesOn(); }},
    {"switchCoordinates", StoredKeys::COORDINATES_MANAGER, R"({"is_coordinates_on":false})",
     [] { return CoordinatesManager::Instance().IsCoordinatesOn(); }},
    {"switchLastMove", StoredKeys::HIGHLIGHT_LAST_MOVE_MANAGER,
     R"({"is_highlight_last_move_on":false})",
     [] { return HighlightLastMoveManager::Instance().IsHighlightLastMoveOn(); }},
};

TEST_F(SettingsTest, EverySwitchStartsOnWithoutWritingAndPersistsItsChange) {
    OpenSettings();
    // The first loop finishes before anything is tapped, because a tap writes a key and the check
    // is that merely showing the switches does not.
    for (const SwitchCase& c : SWITCHES) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(Read(c.node), "on");
        EXPECT_FLOAT_EQ(automation->Find(std::string(c.node) + "/onBackground")->opacity, 1.0f);
        // Showing the stored state writes nothing.
        EXPECT_FALSE(GetSettingsStore().HasKey(c.key));
    }
    for (const SwitchCase& c : SWITCHES) {
        SCOPED_TRACE(c.node);
        Tap(c.node);
        automation->Advance(0.3f);
        EXPECT_EQ(Read(c.node), "off");
        EXPECT_FALSE(c.flag());
        EXPECT_EQ(GetSettingsStore().GetString(c.key), c.storedOff);
        EXPECT_FLOAT_EQ(automation->Find(std::string(c.node) + "/onBackground")->opacity, 0.0f);
        // The knob rests on either side of x = 0, with the negative side meaning off.
        EXPECT_LT(automation->Find(std::string(c.node) + "/switchBtn")->position.x, 0.0f);
    }
    // The platform services follow at once.
    EXPECT_FALSE(app->sound.EffectsOn());
    EXPECT_TRUE(app->sound.MusicOn());
    EXPECT_FALSE(app->device.VibrationOn());

    // A later run shows what was stored.
    StopApp();
    // The database and the settings store are closed before the managers reload, so that the
    // values they take up come from what was stored and not from objects left over from the first
    // run.
    SqlHelper::Close();
    CloseSettingsStore();
    CoordinatesManager::Instance().Reload();
    SoundSettingsManager::Instance().Reload();
    VibrationManager::Instance().Reload();
    LegalMovesManager::Instance().Reload();
    HighlightLastMoveManager::Instance().Reload();
    StartApp();
    Register();
    // Checked before the settings are opened: the services take the stored values at start,
    // without any switch being shown.
    EXPECT_FALSE(app->sound.EffectsOn());
    EXPECT_FALSE(app->device.VibrationOn());
    OpenSettings();
    for (const SwitchCase& c : SWITCHES) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(Read(c.node), "off");
        EXPECT_FALSE(c.flag());
    }
    // And back on.
    Tap("switchCoordinates");
    // Outlasts the quarter second of the slide.
    automation->Advance(0.3f);
    EXPECT_EQ(Read("switchCoordinates"), "on");
    EXPECT_TRUE(CoordinatesManager::Instance().IsCoordinatesOn());
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::COORDINATES_MANAGER),
              R"({"is_coordinates_on":true})");
}

// The mirror image of the table test: no key exists while the default is shown, and the first tap
// stores true.
TEST_F(SettingsTest, ShortNotationStartsOffAndIsStoredWhenSwitchedOn) {
    OpenSettings();
    EXPECT_EQ(Read("switchShortNotation"), "off");
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::NOTATION_MANAGER));
    Tap("switchShortNotation");
    automation->Advance(0.3f);
    EXPECT_EQ(Read("switchShortNotation"), "on");
    EXPECT_TRUE(NotationManager::Instance().IsShortNotationOn());
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::NOTATION_MANAGER),
              R"({"is_short_notation_on":true})");
}

// The two rest positions are mirror images, start and -start. After 0.1 s the knob must lie
// strictly between them; after 0.3 s in all, past the 0.25 s slide, it must have arrived.
TEST_F(SettingsTest, TheKnobSlidesOverAQuarterSecond) {
    OpenSettings();
    auto* knob = automation->Find("switchLegalMoves/switchBtn");
    const float start = knob->position.x;
    EXPECT_GT(start, 0.0f);
    Tap("switchLegalMoves");
    automation->Advance(0.1f);
    EXPECT_LT(knob->position.x, start);
    EXPECT_GT(knob->position.x, -start);
    automation->Advance(0.2f);
    EXPECT_FLOAT_EQ(knob->position.x, -start);
}

TEST_F(SettingsTest, RateOpensThisAppsStorePageAndLanguageDoesNothing) {
    OpenSettings();
    Tap("btnRate");
    ASSERT_EQ(app->device.OpenedUrls().size(), 1u);
    EXPECT_EQ(app->device.OpenedUrls().back(), "market://details?id=" + GetAppConfig().packageId);
    Tap("btnLanguage");
    // The count is still 1 from the rate button, so the language button has opened nothing.
    EXPECT_EQ(app->device.OpenedUrls().size(), 1u);
    EXPECT_TRUE(app->popups().ShownIds().empty());
}

// Whether an address is configured depends on the app's configuration, so the test takes the
// branch that fits and checks either the opened page or the toast.
TEST_F(SettingsTest, PrivacyOpensTheConfiguredAddressOrSaysItIsMissing) {
    OpenSettings();
    const std::string address = GetAppConfig().privacyPolicyUrl;
    Tap("btnPrivacy");
    if (address.empty()) {
        EXPECT_TRUE(app->device.OpenedUrls().empty());
        EXPECT_EQ(app->popups().ToastText(), "The privacy policy is not available.");
    } else {
        ASSERT_EQ(app->device.OpenedUrls().size(), 1u);
        EXPECT_EQ(app->device.OpenedUrls().back(), address);
    }
}

// The menu and the profile screens pick their profile separately: the row shows Ann, the first
// player, while the screen it leads to depends on the stored user name. That is why the same
// button leads to the start screen first and, once a name is stored, to the home screen.
TEST_F(SettingsTest, TheProfileRowNamesTheMenusProfileAndLeadsToTheProfileScreensAndBack) {
    AddPlayer("Ann");
    AddPlayer("Bob");
    OpenSettings();
    EXPECT_EQ(Read("txtProfileName"), "Ann");
    // No profile chosen on the profile screens yet: their start screen, then back.
    Tap("btnProfile");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);
    Tap("btnBack");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    // With one chosen, the row opens its home screen, which leads back too.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    Tap("TabSettings");
    Tap("btnProfile");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    Tap("btnBack");
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
}

}  // namespace
}  // namespace chess
