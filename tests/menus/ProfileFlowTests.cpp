// The profile screens: create, select, rename, change the strength of and delete profiles.
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

using testing::MenuTest;

class ProfileFlowTest : public MenuTest {
protected:
    // Waits out the fade to another screen, which takes longer than the 0.3 seconds that Settle
    // gives a popup.
    void Leave() { automation->Advance(1.2f); }

    // Reads the players from the database, not from the screen, as "name/strength" in the order
    // the reader returns them. One comparison thus covers names, strengths, order and the number
    // of rows.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& player : Players())
            names.push_back(player.userName + "/" + player.defaultDifficulty);
        return names;
    }
};

// Each refused attempt puts right only what the previous message asked for, which pins down the
// order of the checks.
TEST_F(ProfileFlowTest, CreatingChecksStrengthThenNameThenThatTheNameIsFree) {
    AddPlayer("Ann");
    Open(SceneNames::PROFILE_CREATION_SCENE);
    EXPECT_EQ(MessageAfter("btnCreate"), "Please choose a strength.");
    // The entry's index is what gets stored: Medium is entry 3, and the new row at the end reads "
    // Ann /3".
    Choose("drpDifficulty", 3);
    EXPECT_EQ(Read("drpDifficulty"), "Medium");
    // A name made only of spaces counts as missing, although spaces around other characters are
    // kept.
    TypeInto("txtUsername", "   ");
    EXPECT_EQ(MessageAfter("btnCreate"), "Please enter a username.");
    Tap("txtUsername");
    // The field still holds the three spaces. Home puts the cursor before them, "Ann" is typed in
    // front, and three Deletes take away the spaces behind the cursor.
    automation->PressKey(platform::Key::Home);
    automation->Type("Ann");
    for (int i = 0; i < 3; ++i) automation->PressKey(platform::Key::Delete);
    automation->Tap({540.0f, 100.0f});
    EXPECT_EQ(Read("txtUsername"), "Ann");
    EXPECT_EQ(MessageAfter("btnCreate"),
              "Username 'Ann' is already taken, please choose a different username.");
    // The refused attempts have written nothing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann/0"}));

    // Spaces around a name are kept: " Ann " is another profile.
    Tap("txtUsername");
    automation->PressKey(platform::Key::Home);
    automation->Type(" ");
    automation->PressKey(platform::Key::End);
    automation->Type(" ");
    automation->Tap({540.0f, 100.0f});
    Tap("btnCreate");
    Leave();
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann/0", " Ann /3"}));
    // The remembered name keeps its spaces too; trimmed, it would name the other profile.
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), " Ann ");
}

TEST_F(ProfileFlowTest, SelectingAProfileMakesItCurrent) {
    AddPlayer("Ann");
    AddPlayer("Bob");
    Open(SceneNames::PROFILE_SELECTION_SCENE);
    EXPECT_EQ(Read("Profile1 Name"), "Ann");
    EXPECT_EQ(Read("Profile2 Name"), "Bob");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    Tap("Profile2");
    EXPECT_TRUE(automation->IsInteractable("btnAction"));
    // A second tap on the selected profile clears the selection, and the button goes dead with it;
    // the third tap selects Bob again.
    Tap("Profile2");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    Tap("Profile2");
    Tap("btnAction");
    Leave();
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), "Bob");
}

TEST_F(ProfileFlowTest, TheManagerRenamesChangesTheStrengthAndDeletes) {
    AddPlayer("Ann", "2");
    AddPlayer("Bob", "5");
    // Ann is the remembered profile, which lets the end of the renaming part show what a rename
    // does to that setting.
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Ann");
    Open(SceneNames::PROFILE_MANAGER_SCENE);
    EXPECT_FALSE(automation->IsInteractable("btnUpdate"));
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    Tap("Profile1");
    EXPECT_EQ(Read("txtOldName"), "Ann");
    EXPECT_EQ(Read("drpDifficulty"), "Easy");
    EXPECT_TRUE(automation->IsInteractable("btnUpdate"));
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "profile-manager.png"));

    // An empty new name is refused even when the strength is set, so a change of strength alone
    // needs the present name typed in again.
    EXPECT_EQ(MessageAfter("btnUpdate"), "Please enter a username.");
    // Only the strength: the name is its own.
    TypeInto("txtNewName", "Ann");
    Choose("drpDifficulty", 5);
    // MessageAfter returns this text when no dialog came up, which here means the update went
    // through.
    EXPECT_EQ(MessageAfter("btnUpdate"), "<no dialog>");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann/5", "Bob/5"}));
    // The successful update emptied the field. Otherwise this would be typed after "Ann" and the
    // message would not name 'Bob'.
    TypeInto("txtNewName", "Bob");
    EXPECT_EQ(MessageAfter("btnUpdate"),
              "Username 'Bob' is already taken, please choose a different username.");
    // Entry 0 is the prompt to choose, not a strength. The name field still holds the taken "Bob",
    // yet the message is about the strength, so that is checked first here as well.
    Choose("drpDifficulty", 0);
    EXPECT_EQ(MessageAfter("btnUpdate"), "Please choose a strength.");
    Choose("drpDifficulty", 1);
    Tap("txtNewName");
    // A refused update leaves the field as it was: three Backspaces for the three letters of
    // "Bob".
    for (int i = 0; i < 3; ++i) automation->PressKey(platform::Key::Backspace);
    automation->Type("Anna");
    automation->Tap({540.0f, 100.0f});
    EXPECT_EQ(MessageAfter("btnUpdate"), "<no dialog>");
    EXPECT_EQ(Read("Profile1 Name"), "Anna");
    // The renamed profile stays selected, and the old-name field follows the new name.
    EXPECT_EQ(Read("txtOldName"), "Anna");
    EXPECT_EQ(Read("txtNewName"), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna/1", "Bob/5"}));
    // The remembered name stays as it was.
    EXPECT_EQ(GetSettingsStore().GetString(StoredKeys::USERNAME), "Ann");

    Tap("Profile2");
    Tap("btnAction");
    automation->Advance(0.3f);
    EXPECT_EQ(Read("PopUpYesNo Message"),
              "Are you sure you want to delete 'Bob' profile, this action can not be undone.");
    Tap("btnNo");
    automation->Advance(0.3f);
    // Answering no keeps both the row and the selection, which is why btnAction can be tapped
    // again without selecting Bob anew.
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(Read("txtOldName"), "Bob");
    Tap("btnAction");
    automation->Advance(0.3f);
    Tap("btnYes");
    automation->Advance(0.3f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna/1"}));
    // The database is checked first; the list gets one more frame before its entry is looked for.
    automation->Frames(1);
    EXPECT_EQ(automation->Find("Profile2"), nullptr);
    EXPECT_EQ(Read("txtOldName"), "");
    EXPECT_EQ(Read("drpDifficulty"), "Choose a strength");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    EXPECT_FALSE(automation->IsInteractable("btnUpdate"));
}

TEST_F(ProfileFlowTest, TheDialogPulsesOnABackgroundTapAndStays) {
    Open(SceneNames::PROFILE_CREATION_SCENE);
    // Nothing has been filled in, so the tap brings up the message about the missing strength.
    Tap("btnCreate");
    automation->Advance(0.3f);
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "profile-dialog.png"));
    automation->Tap({540.0f, 150.0f});
    automation->Advance(0.3f);
    EXPECT_TRUE(automation->IsVisible("PopUpMessage"));
    Tap("btnOk");
    automation->Advance(0.3f);
    EXPECT_FALSE(automation->IsVisible("PopUpMessage"));
}

}  // namespace
}  // namespace chess

namespace chess {
namespace {

class ProfileDeletionTest : public ProfileFlowTest {
protected:
    void SetUp() override {
        // Must precede the base SetUp, where Register replaces the screens named in this list.
        standIns = {SceneNames::GAME_SCENE};  // the real history list
        ProfileFlowTest::SetUp();
    }

    // Writes the rows straight to the database without playing. AddGames(1, "Ann", 2, 1) stores
    // the saved games "Ann-1" and "Ann-2" and the finished game "Ann finished 1". A count of zero
    // writes nothing of that kind.
    static void AddGames(std::int32_t playerID, const std::string& name, int saved, int finished) {
        for (int i = 1; i <= saved; ++i) {
            PlayerDb::SavedGameRecord row;
            row.playerID = playerID;
            row.gameTitle = name + "-" + std::to_string(i);
            row.AIStrength = "1";
            row.isHumanWhite = "True";
            row.isHumanVsHuman = "False";
            row.timeControll = "300+0";
            AddSavedGame(row);
        }
        for (int i = 1; i <= finished; ++i) {
            PlayerDb::GameRecord row;
            row.playerID = playerID;
            row.gameTitle = name + " finished " + std::to_string(i);
            row.AIStrength = "2";
            row.isHumanWhite = "True";
            row.isHumanVsHuman = "False";
            row.timeControll = "300+0";
            row.gameResult = "1-0:Checkmate";
            AddFinishedGame(row);
        }
    }

    // Deletes the profile listed at that place, saying what the confirmation asked.
    std::string Delete(const std::string& item) {
        Tap(item);
        Tap("btnAction");
        Settle();
        const std::string question = Read("PopUpYesNo Message");
        Tap("btnYes");
        Settle();
        return question;
    }
};

TEST_F(ProfileDeletionTest, TheFirstProfileGoesWithItsGamesAndTheNextOneTakesOverTheMenu) {
    AddPlayer("Ann");
    AddPlayer("Bob");
    AddPlayer("Cy");
    // The ids rely on a new database numbering the players 1, 2, 3 in the order they were added.
    AddGames(1, "Ann", 2, 1);
    AddGames(2, "Bob", 0, 1);
    Open(SceneNames::PROFILE_MANAGER_SCENE);
    EXPECT_EQ(Delete("Profile1"),
              "Are you sure you want to delete 'Ann' profile, this action can not be undone. Its 2 "
              "saved games and 1 finished game will be deleted with it.");
    EXPECT_TRUE(SavedRows(1).empty());
    EXPECT_TRUE(FinishedRows(1).empty());
    EXPECT_EQ(FinishedRows(2).size(), 1u) << "another profile's games stay";
    // Cy is still Profile3 after Profile1 has gone: entries keep their numbers while the screen is
    // open. With no games to lose, the question has no second sentence.
    EXPECT_EQ(Delete("Profile3"),
              "Are you sure you want to delete 'Cy' profile, this action can not be undone.");

    // The menu now acts for Bob: his history, and no slot of Ann's offered for resuming.
    OpenMenu();
    Tap("btnPlayComputer");
    Settle();
    EXPECT_TRUE(app->popups().IsShown("play_computer_popup"));
    Tap("play_computer_popup/btnClose");
    Settle();
    Tap("btnGameHistory");
    Leave();
    // Bob's game is the second finished row written, hence Game2 although it is the only one
    // listed. Strength "2" of a game reads Medium here, whereas "2" as a profile's strength reads
    // Easy in the manager.
    EXPECT_EQ(Read("Game2 Name"), "Medium");
    EXPECT_EQ(automation->Find("Game1"), nullptr);

    // With the last profile gone, a new guest starts with nothing of anyone's.
    Open(SceneNames::PROFILE_MANAGER_SCENE);
    // Opening the screen again numbers the list afresh, so Bob is now Profile1.
    EXPECT_EQ(Delete("Profile1"),
              "Are you sure you want to delete 'Bob' profile, this action can not be undone. Its 1 "
              "finished game will be deleted with it.");
    OpenMenu();
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_TRUE(Players()[0].userName.starts_with("Guest"));
    // Rows are looked up by player id. Had the deletions left any behind, a guest who was given a
    // used id would inherit them.
    EXPECT_TRUE(SavedRows(Players()[0].playerID).empty());
    EXPECT_TRUE(FinishedRows(Players()[0].playerID).empty());
    Tap("btnGameHistory");
    Leave();
    EXPECT_TRUE(automation->IsVisible("EmptyMarker"));
}

}  // namespace
}  // namespace chess
