/*
 * Checks how gameplay counters and preference switches travel between the settings store and the
 * code that reads them. The tests write through setters or put raw strings straight into the
 * store, then read back through getters, often after a simulated restart. The preference holders
 * are singletons that outlive a single test, so a value placed directly in the store needs a
 * reload before they show it. Stored JSON is compared as exact text, so member order and spacing
 * matter.
 */
#include <gtest/gtest.h>

#include "PersistenceTestSupport.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/NotationManager.h"
#include "persistence/SaveManager.h"
#include "persistence/SoundSettingsManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/VibrationManager.h"

namespace chess {
namespace {

using testing::LogCapture;
using testing::PersistenceTest;

class StoredSettingsTest : public PersistenceTest {
protected:
    // The holders live for the run; point them at this test's store.
    static void ReloadHolders() {
        // A holder left out of this list would carry its value from one test into the next, so a
        // new preference holder needs a line here too.
        CoordinatesManager::Instance().Reload();
        HighlightLastMoveManager::Instance().Reload();
        LegalMovesManager::Instance().Reload();
        VibrationManager::Instance().Reload();
        SoundSettingsManager::Instance().Reload();
        NotationManager::Instance().Reload();
    }
    void SetUp() override {
        // The base fixture goes first because the reload reads from the store it prepares.
        PersistenceTest::SetUp();
        ReloadHolders();
    }
    // As after a restart of the app.
    static void Restart() {
        // Closing comes before the reload so that the holders read through a newly opened store,
        // and later checks see what was persisted.
        CloseSettingsStore();
        ReloadHolders();
    }
};

TEST_F(StoredSettingsTest, FreshInstallationReadsTheDefaults) {
    EXPECT_EQ(SaveManager::GEMS(), 100);
    EXPECT_EQ(SaveManager::THEME_TYPE(), 0);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 0);
    EXPECT_EQ(SaveManager::INDEX_PUZZLE(), 0);
    EXPECT_TRUE(CoordinatesManager::Instance().IsCoordinatesOn());
    EXPECT_TRUE(HighlightLastMoveManager::Instance().IsHighlightLastMoveOn());
    EXPECT_TRUE(LegalMovesManager::Instance().IsLegalMovesOn());
    EXPECT_TRUE(VibrationManager::Instance().IsVibrationOn());
    EXPECT_TRUE(SoundSettingsManager::Instance().IsMusicOn());
    EXPECT_TRUE(SoundSettingsManager::Instance().IsSoundEffectsOn());
    EXPECT_FALSE(NotationManager::Instance().IsShortNotationOn());  // the only one off
    // These two are read raw with no fallback given: an absent integer reads as 0 and an absent
    // string as empty.
    EXPECT_EQ(GetSettingsStore().GetInt(StoredKeys::NEXT_REWARD_INDEX), 0);
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), "");
    // The file is there although this test has set no value.
    EXPECT_TRUE(std::filesystem::exists(Folder() / "settings.db"));
}

TEST_F(StoredSettingsTest, CountersAndSwitchesSurviveARestart) {
    // With an argument these calls write, without one they read. Each number differs from its
    // default, so a lost write would show.
    SaveManager::GEMS(42);
    SaveManager::THEME_TYPE(3);
    SaveManager::COUNTER_PUZZLE(17);
    SaveManager::INDEX_PUZZLE(1);
    CoordinatesManager::Instance().SetCoordinatesTypeOnOff(false);
    LegalMovesManager::Instance().SetLegalMovesTypeOnOff(false);
    // Music and sound effects share one key, so changing one of them also tests that the other
    // keeps its value.
    SoundSettingsManager::Instance().SetSoundTypeOnOff(SoundSettingsManager::SoundType::Music,
                                                       false);
    NotationManager::Instance().SetShortNotationOnOff(true);
    Restart();
    EXPECT_TRUE(NotationManager::Instance().IsShortNotationOn());
    EXPECT_EQ(SaveManager::GEMS(), 42);
    EXPECT_EQ(SaveManager::THEME_TYPE(), 3);
    EXPECT_EQ(SaveManager::COUNTER_PUZZLE(), 17);
    EXPECT_EQ(SaveManager::INDEX_PUZZLE(), 1);
    EXPECT_FALSE(CoordinatesManager::Instance().IsCoordinatesOn());
    // This switch was not touched above and serves as the control: it must still read its default.
    EXPECT_TRUE(HighlightLastMoveManager::Instance().IsHighlightLastMoveOn());
    EXPECT_FALSE(LegalMovesManager::Instance().IsLegalMovesOn());
    EXPECT_FALSE(SoundSettingsManager::Instance().IsMusicOn());
    EXPECT_TRUE(SoundSettingsManager::Instance().IsSoundEffectsOn());
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::COORDINATES_MANAGER),
              R"({"is_coordinates_on":false})");
    // Both members are written although one changed, since the key holds the whole object.
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::SOUND_MANAGER),
              R"({"is_music_on":false,"is_sound_effects_on":true})");
}

TEST_F(StoredSettingsTest, SwitchingToTheCurrentValueDoesNotRewriteTheKey) {
    // Stored by hand in a spacing of its own, so a rewrite would show.
    const std::string stored = R"({ "is_vibration_on" : false })";
    GetSettingsStore().SetString(StoredKeys::VIBRATION_MANAGER, stored);
    ReloadHolders();
    VibrationManager& vibration = VibrationManager::Instance();
    EXPECT_FALSE(vibration.IsVibrationOn());
    vibration.SetVibrationTypeOnOff(false);
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::VIBRATION_MANAGER), stored);
    // Absent key: on, and switching on writes nothing.
    HighlightLastMoveManager::Instance().SetHighlighLastMoveTypeOnOff(true);
    // HasKey is asked because GetString gives an empty string for an absent key as well as for a
    // stored empty one.
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::HIGHLIGHT_LAST_MOVE_MANAGER));
    // Going from false to true is a real change, so this time the hand-spaced text is replaced by
    // the compact form.
    vibration.SetVibrationTypeOnOff(true);
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::VIBRATION_MANAGER),
              R"({"is_vibration_on":true})");
}

TEST_F(StoredSettingsTest, EmptyOrDamagedPreferenceValuesReadAsOn) {
    // The capture has to exist before the reload, which is when the damaged values are parsed and
    // reported.
    LogCapture log;
    GetSettingsStore().SetString(StoredKeys::COORDINATES_MANAGER, "");
    GetSettingsStore().SetString(StoredKeys::LEGAL_MOVES_MANAGER, "{not json");
    GetSettingsStore().SetString(StoredKeys::SOUND_MANAGER, R"({"is_music_on":false})");
    GetSettingsStore().SetString(StoredKeys::VIBRATION_MANAGER, R"({"is_vibration_on":"no"})");
    GetSettingsStore().SetString(StoredKeys::NOTATION_MANAGER, "[true]");
    ReloadHolders();
    EXPECT_FALSE(NotationManager::Instance().IsShortNotationOn());  // its default is off
    EXPECT_TRUE(CoordinatesManager::Instance().IsCoordinatesOn());
    EXPECT_TRUE(LegalMovesManager::Instance().IsLegalMovesOn());
    // The fallback works per member: the valid false is kept while the missing sound effects
    // member reads as on.
    EXPECT_FALSE(SoundSettingsManager::Instance().IsMusicOn());
    EXPECT_TRUE(SoundSettingsManager::Instance().IsSoundEffectsOn());
    EXPECT_TRUE(VibrationManager::Instance().IsVibrationOn());
    // Broken JSON, a missing member, a string in place of a boolean and an array in place of an
    // object give one line each.
    EXPECT_EQ(log.Lines().size(), 4u);  // the empty value is not a fault
}

}  // namespace
}  // namespace chess
