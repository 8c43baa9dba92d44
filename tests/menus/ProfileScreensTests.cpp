/*
 * Drives the start, home and profile screens by taps, the back key and direct scene loads, and
 * checks which screen is current afterwards. The start screen decides from two things, the
 * remembered user name in the settings and the players in the database, so the tests that need a
 * profile set up both before loading a screen. Direct loads get a few frames, while changes begun
 * by a button or the back key fade and get a second or more. Two tests rename a database table
 * before the load, to see the failure reported in a toast.
 */
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

using testing::MenuTest;

class ProfileScreensTest : public MenuTest {};

TEST_F(ProfileScreensTest, StartScreenGoesHomeOnlyForAKnownRememberedProfile) {
    struct Case {
        const char* remembered;
        const char* expected;
    };
    // Ann exists in all three cases; only the remembered name changes. The empty one and the
    // unknown one stay on the start screen.
    AddPlayer("Ann");
    for (const Case& c :
         {Case{"", SceneNames::START_SCENE}, Case{"Nobody", SceneNames::START_SCENE},
          Case{"Ann", SceneNames::HOME_SCENE}}) {
        SCOPED_TRACE(c.remembered);
        GetSettingsStore().SetString(StoredKeys::USERNAME, c.remembered);
        // Open would not do here: it asserts that the requested screen is current, and for Ann the
        // start screen moves on to home.
        app->LoadScene(SceneNames::START_SCENE);
        automation->Frames(3);
        EXPECT_EQ(app->CurrentSceneName(), c.expected);
    }
    // These checks use the home screen left by the last case, so Ann has to come last.
    EXPECT_EQ(Read("Subtitle"), "Ann");
    EXPECT_EQ(Read("ExtendedMenu/txtUsername"), "Username: Ann");
}

TEST_F(ProfileScreensTest, AStartScreenThatCannotReadTheProfilesSaysSo) {
    AddPlayer("Ann");
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    // Hidden only after Ann is written, since the writer needs the table. Her name is remembered
    // and would lead home, so staying on the start screen comes from the failed read.
    HideTable("Players");
    app->LoadScene(SceneNames::START_SCENE);
    automation->Frames(3);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);
    EXPECT_EQ(app->popups().ToastText(),
              "The players database could not be read. Please try again later.");
}

TEST_F(ProfileScreensTest, AHomeScreenThatCannotReadTheArchiveSaysSo) {
    AddPlayer("Ann");
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    // Only the finished games are hidden; the players can still be read.
    HideTable("GameRecords");
    Open(SceneNames::HOME_SCENE);
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
    EXPECT_FALSE(automation->IsVisible("AutoPlay"));
    // The failed read must not leave the shared connection open.
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
}

TEST_F(ProfileScreensTest, LogOutForgetsTheProfileAndFadesToTheStartScreen) {
    AddPlayer("Ann");
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    app->SetTimeScale(0.0f);  // paused game time: the loader waits on real time
    Tap("btnLogOut");
    // Forgotten at the tap, before the fade ends. A name still remembered when the start screen
    // loads would send the player straight back home.
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), "");
    automation->Advance(0.5f);
    // Half a second in, the old screen is still current under a darkening cover. The further 0.6
    // seconds make 1.1 in all, by when the change is done.
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    EXPECT_GT(automation->Opacity("FadeOut"), 0.3f);
    automation->Advance(0.6f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);
    // The pause does not carry over: the time scale is back at 1 after the change.
    EXPECT_FLOAT_EQ(app->TimeScale(), 1.0f);
    // The start screen now stays.
    automation->Frames(3);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);
    EXPECT_TRUE(automation->IsVisible("btnSelectProfile"));
}

TEST_F(ProfileScreensTest, TheSlideInMenuOpensClosesAndLogsOut) {
    AddPlayer("Ann");
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    app->LoadScene(SceneNames::HOME_SCENE);
    automation->Frames(2);
    EXPECT_FALSE(automation->IsVisible("ExtendedMenu/MenuPanel"));
    EXPECT_EQ(Read("ExtendedMenu/togFullscreen"), "off");

    Tap("ExtendedMenu/btnSettings");
    automation->Advance(0.3f);
    EXPECT_TRUE(automation->IsVisible("ExtendedMenu/MenuPanel"));
    Tap("ExtendedMenu/togFullscreen");
    EXPECT_TRUE(app->IsFullscreen());
    Tap("ExtendedMenu/togFullscreen");
    EXPECT_FALSE(app->IsFullscreen());
    // The dimmed background closes it, as does the settings button a second time.
    automation->Tap({100.0f, 960.0f});
    automation->Advance(0.3f);
    EXPECT_FALSE(automation->IsVisible("ExtendedMenu/MenuPanel"));
    Tap("ExtendedMenu/btnSettings");
    automation->Advance(0.3f);
    Tap("ExtendedMenu/btnReturn");
    automation->Advance(0.3f);
    EXPECT_FALSE(automation->IsVisible("ExtendedMenu/MenuPanel"));

    Tap("ExtendedMenu/btnSettings");
    automation->Advance(0.3f);
    Tap("ExtendedMenu/btnLogOut");
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), "");
    automation->Advance(1.1f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);

    // On the start screen the basic menu quits.
    Tap("BasicMenu/btnSettings");
    automation->Advance(0.3f);
    // With nobody logged in, the basic menu has no log-out button at all.
    EXPECT_EQ(automation->Find("BasicMenu/btnLogOut"), nullptr);
    Tap("BasicMenu/btnQuit");
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(ProfileScreensTest, TheStartScreenLeadsToTheThreeProfileScreens) {
    for (const auto& [button, scene] :
         {std::pair{"btnSelectProfile", SceneNames::PROFILE_SELECTION_SCENE},
          std::pair{"btnCreateProfile", SceneNames::PROFILE_CREATION_SCENE},
          std::pair{"btnProfileManager", SceneNames::PROFILE_MANAGER_SCENE}}) {
        SCOPED_TRACE(button);
        // No profile is stored or remembered in this test, so the start screen stays put, both
        // here and after btnBack.
        app->LoadScene(SceneNames::START_SCENE);
        automation->Frames(2);
        Tap(button);
        automation->Advance(1.2f);
        EXPECT_EQ(app->CurrentSceneName(), scene);
        Tap("btnBack");
        automation->Advance(1.2f);
        EXPECT_EQ(app->CurrentSceneName(), SceneNames::START_SCENE);
    }
}

TEST_F(ProfileScreensTest, ThePhonesBackKeyActsAsEachScreensBackButton) {
    struct Case {
        const char* screen;
        const char* back;
    };
    AddPlayer("Ann");
    // A remembered profile changes where some of the ways back end: PROFILE_MANAGER_SCENE leads to
    // the start screen and from there to HOME_SCENE, while HOME_SCENE itself leads to MENU.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    const Case cases[] = {
        {SceneNames::HOME_SCENE, SceneNames::MENU},
        {SceneNames::PROFILE_SELECTION_SCENE, SceneNames::START_SCENE},
        {SceneNames::PROFILE_CREATION_SCENE, SceneNames::START_SCENE},
        {SceneNames::PROFILE_MANAGER_SCENE, SceneNames::START_SCENE},
        {SceneNames::LOAD_GAME_SCENE, SceneNames::HOME_SCENE},
        {SceneNames::GAME_MANAGER_SCENE, SceneNames::HOME_SCENE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Open(c.screen);
        app->Back();
        // Covers the fade and also the start screen's own step on to home.
        automation->Advance(1.2f);
        // The start screen goes on home at once for the remembered profile.
        const std::string expected =
            std::string(c.back) == SceneNames::START_SCENE ? SceneNames::HOME_SCENE : c.back;
        EXPECT_EQ(app->CurrentSceneName(), expected);
    }
}

}  // namespace
}  // namespace chess
