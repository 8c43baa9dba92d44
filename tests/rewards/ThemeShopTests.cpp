/*
 * Plays through the theme shop as a user would and checks that the cards on screen, the gem
 * balance and the stored settings agree. Tests that need gems give them before OpenScene, then tap
 * a card, let the popup settle and press its unlock button. Prices, locks and selection marks are
 * read back by node name, while the managers are asked for the theme in use. Restart followed by
 * OpenScene shows what survived in the settings store. One test plants damaged data there, another
 * makes the database refuse a write.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "RewardsTestSupport.h"
#include "persistence/SaveManager.h"
#include "rewards/ThemeManager.h"

namespace chess::testing {
namespace {

// Turns a card index into automation node names, so Price(3) reads "ThemeItem 3 Price". Selected
// and Locked judge by whether the card's mark is visible, not by the manager's state.
class ThemeShopTest : public RewardsTest {
protected:
    static std::string Card(int index) { return "ThemeItem " + std::to_string(index); }
    std::string Price(int index) { return Read(Card(index) + " Price"); }
    bool Selected(int index) { return automation->IsVisible(Card(index) + " Selected"); }
    bool Locked(int index) { return automation->IsVisible(Card(index) + " Lock"); }
    void TapCard(int index) { Tap(Card(index) + " Button"); }
    static std::string StoredData() { return GetSettingsStore().GetString(StoredKeys::THEME_DATA); }
};

TEST_F(ThemeShopTest, AFreshInstallationOwnsAndUsesTheFirstThemeOnly) {
    OpenScene();
    EXPECT_EQ(Read(Card(0) + " Name"), "Classic");
    EXPECT_EQ(Price(0), "Owned");
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Selected(0));
    for (int i = 1; i < THEME_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Price(i), "200");
        EXPECT_TRUE(Locked(i));
        EXPECT_FALSE(Selected(i));
    }
    EXPECT_EQ(Read(Card(5) + " Name"), "Orchid");
    EXPECT_EQ(ThemeManager::Instance().ThemeInUse().name, "Classic");
}

TEST_F(ThemeShopTest, WithTooFewGemsALockedThemeCannotBeBought) {
    // The balance starts at 100, so 99 more leave it one gem short of the price of 200.
    GemsManager::Instance().GiveGems(99);  // 199
    OpenScene();
    TapCard(1);
    Settle();
    ASSERT_TRUE(app->popups().IsShown("unlock_theme_popup"));
    EXPECT_EQ(Read("unlock_theme_popup/title"), "Tournament");
    Tap("unlock_theme_popup/btnUnlock");
    Settle();
    EXPECT_TRUE(app->popups().IsShown("more_gems_popup"));
    EXPECT_EQ(Gems(), 199);
    EXPECT_EQ(Price(1), "200");
    EXPECT_TRUE(Selected(0));
    // A refused purchase leaves nothing behind: in a fresh store neither key may exist afterwards,
    // not even with a default value.
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::THEME_DATA));
    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::THEME_TYPE));
}

TEST_F(ThemeShopTest, BuyingSelectsTheThemeAndKeepsItAfterARestart) {
    GemsManager::Instance().GiveGems(150);  // 250
    OpenScene();
    TapCard(3);
    Settle();
    EXPECT_EQ(Read("unlock_theme_popup/title"), "Walnut");
    Tap("unlock_theme_popup/btnUnlock");
    // A second tap before the popup has gone pays nothing more.
    automation->TapNode("unlock_theme_popup/btnUnlock");
    Settle();
    EXPECT_FALSE(app->popups().IsShown("unlock_theme_popup"));
    // Only 50 gems are left after the purchase, so a second tap treated as a new one would lack
    // gems, the case that opens this popup in the test above.
    EXPECT_FALSE(app->popups().IsShown("more_gems_popup"));
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(Price(3), "Owned");
    EXPECT_FALSE(Locked(3));
    EXPECT_TRUE(Selected(3));
    EXPECT_FALSE(Selected(0));
    EXPECT_EQ(SaveManager::THEME_TYPE(), 3);
    EXPECT_EQ(ThemeManager::Instance().ThemeInUse().name, "Walnut");

    Restart();
    OpenScene();
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(Price(3), "Owned");
    EXPECT_TRUE(Selected(3));
    EXPECT_EQ(ThemeManager::Instance().ThemeInUse().name, "Walnut");

    // Owned themes are selected for nothing, the selected one again changes nothing.
    TapCard(0);
    Settle();
    EXPECT_FALSE(app->popups().IsShown("unlock_theme_popup"));
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(3));
    EXPECT_EQ(SaveManager::THEME_TYPE(), 0);
    TapCard(0);
    Settle();
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(Price(3), "Owned");
    EXPECT_TRUE(ThemeManager::Instance().UnlockTheme(3) == false) << "owned already";
    EXPECT_EQ(Gems(), 50);
}

// Makes the store refuse every write of one key, as a process killed just before it would leave
// it unwritten.
void RefuseWritesOf(const std::filesystem::path& file, const std::string& key) {
    // The triggers are stored in the database file, so they outlive this connection and also bind
    // the store's own one, even after a restart.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string when =
        " ON settings WHEN NEW.key = '" + key + "' BEGIN SELECT RAISE(ABORT, 'killed'); END;";
    // SQLite fires insert and update triggers separately, so both are needed to block a write
    // whether or not the key already has a row. The shared tail ends in "END;", which lets one
    // exec call run both statements.
    const std::string sql = "CREATE TRIGGER refuse_insert BEFORE INSERT" + when +
                            "CREATE TRIGGER refuse_update BEFORE UPDATE" + when;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(ThemeShopTest, APurchaseStoppedBeforeTheOwnershipIsStoredSpendsNoGems) {
    GemsManager::Instance().GiveGems(400);  // 500
    RefuseWritesOf(Folder() / "settings.db", std::string(StoredKeys::THEME_DATA));
    OpenScene();
    TapCard(2);
    Settle();
    Tap("unlock_theme_popup/btnUnlock");
    Settle();
    // 500 and not 300: the price may not be taken when the ownership could not be written. The
    // restart below checks the same for the stored balance.
    EXPECT_EQ(Gems(), 500);
    EXPECT_EQ(Price(2), "200");
    EXPECT_TRUE(Selected(0));
    Restart();
    OpenScene();
    EXPECT_EQ(Gems(), 500);
    EXPECT_EQ(Price(2), "200");
    EXPECT_EQ(SaveManager::THEME_TYPE(), 0);
}

TEST_F(ThemeShopTest, DamagedStoredThemeDataFallsBackToTheFirstStartState) {
    // In data a member's name is the theme index and false means unlocked, so
    // {"0":false,"3":false} owns themes 0 and 3. The selected value is what gets stored, inUse is
    // the index expected after loading.
    struct Case {
        const char* data;
        std::int64_t selected;
        int inUse;
        bool walnutOwned;
    };
    const Case cases[] = {
        {"not json", 3, 0, false},
        {"[false,false,false,false,false,false]", 3, 0, false},
        {R"({"0":false,"3":"yes"})", 3, 0, false},
        // A selection out of range or of a locked theme falls back to the first theme only.
        {R"({"0":false,"1":true,"2":true,"3":false,"4":true,"5":true})", 9, 0, true},
        {R"({"0":false,"1":true,"2":true,"3":false,"4":true,"5":true})", -1, 0, true},
        {R"({"0":false,"1":true,"2":true,"3":false,"4":true,"5":true})", 2, 0, true},
        // Fewer members (an older catalogue) or more (a newer one) are read as far as they go.
        {R"({"0":false,"3":false})", 3, 3, true},
        {R"({"0":true,"1":true,"2":true,"3":false,"4":true,"5":true,"6":false})", 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        GetSettingsStore().SetString(StoredKeys::THEME_DATA, c.data);
        GetSettingsStore().SetInt(StoredKeys::THEME_SELECTED, c.selected);
        Restart();
        // Created after Restart and before OpenScene, so it holds what is logged while the scene
        // opens.
        LogCapture log;
        OpenScene();
        EXPECT_EQ(ThemeManager::Instance().themeSelectedIndex, c.inUse);
        EXPECT_TRUE(Selected(c.inUse));
        EXPECT_EQ(Price(0), "Owned") << "the first theme is free";
        EXPECT_EQ(Price(3), c.walnutOwned ? "Owned" : "200");
        EXPECT_EQ(Price(1), "200");
        // Each row that ends on theme 0 stored another selection, so it is a fallback and has to
        // be logged.
        if (c.inUse == 0) {
            EXPECT_TRUE(log.Contains("theme")) << log.Text();
        }
    }
}

TEST_F(ThemeShopTest, ScreenshotOfTheShop) {
    // 100 + 300 gems pay for theme 1 and leave 200, so the second picture shows the popup of theme
    // 2 with exactly its price in hand.
    GemsManager::Instance().GiveGems(300);
    OpenScene();
    TapCard(1);
    Settle();
    Tap("unlock_theme_popup/btnUnlock");
    Settle();
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("shop.png")));
    TapCard(2);
    Settle();
    EXPECT_TRUE(automation->Screenshot(ArtifactPath("shop-unlock-popup.png")));
}

}  // namespace
}  // namespace chess::testing
