// The game menu on a game of the profile screens: save, save as, archive and leaving.
#include <gtest/gtest.h>

#include "menus/GameMenu.h"
#include "menus/MenuTestSupport.h"
#include "opponent/OpeningBook.h"
#include "persistence/GameSetups.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

using testing::MenuTest;

// Two profiles exist and the stored user name picks the second, so a test fails when the code
// falls back to the first row instead of the current profile. The rows get their ids in the order
// of adding: Ann 1, Bob 2, the id the helpers and row checks use.
class GameMenuTest : public MenuTest {
protected:
    void SetUp() override {
        // The base SetUp creates the app, so the scene list is filled before it, and the app and
        // the database are touched after it.
        standIns = {SceneNames::REVIEW_GAME_SCENE};
        MenuTest::SetUp();
        app->ads().SetInterstitialAvailable(false);
        AddPlayer("Ann", "1");
        AddPlayer("Bob", "1");
        GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    }

    // A new game of Bob's against the weakest strength, Bob with White unless told otherwise.
    void StartGame(bool white = true) {
        ChessGameData data = CreatedGameSetup("0", white, 10, 0, 3, "Bob-1");
        data.playerID = 2;
        // The game scene gets its game through this singleton, so the data must be in place before
        // the scene loads.
        ChessGameDataManager::Instance().chessGameData = data;
        app->LoadScene(SceneNames::GAME_SCENE);
        automation->Frames(2);
        // A failing ASSERT leaves just this helper; the calling test would go on.
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    }

    void OpenMenu() {
        Tap("GameMenu/btnSettings");
        automation->Advance(0.3f);
    }

    static void AddFinished(const std::string& title, const std::string& moves) {
        PlayerDb::GameRecord row;
        row.playerID = 2;
        row.gameTitle = title;
        row.moves = moves;
        row.timeControll = "600+0";
        row.gameResult = "1-0:Checkmate";
        AddFinishedGame(row);
    }
};

TEST_F(GameMenuTest, SavingATitleKnownOnlyAmongFinishedGamesWritesTheSavedGame) {
    AddFinished("Bob-1", "");
    StartGame();
    OpenMenu();
    EXPECT_EQ(MessageAfter("btnMenuSave"), "The game was saved.");
    ASSERT_EQ(SavedRows(2).size(), 1u);
    EXPECT_EQ(SavedRows(2)[0].gameTitle, "Bob-1");
    EXPECT_TRUE(SavedRows(1).empty());
    // Saving again rewrites the same row.
    EXPECT_EQ(MessageAfter("btnMenuSave"), "The game was saved.");
    EXPECT_EQ(SavedRows(2).size(), 1u);
    EXPECT_EQ(FinishedRows(2).size(), 1u);
}

TEST_F(GameMenuTest, AGameScreenThatCannotReadItsProfileSaysSo) {
    // Hidden before the game starts, so that the scene's own read of the profile is what fails.
    HideTable("Players");
    StartGame();
    EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
}

TEST_F(GameMenuTest, SavingIsRefusedWhileTheComputerIsToMove) {
    // Without a book move at hand (the app's book never loaded) the computer is still thinking
    // when the menu opens.
    app->Keep(std::make_unique<OpeningBook>());
    // Bob has Black, so the first move is the computer's and the menu opens on its turn.
    StartGame(/*white=*/false);
    OpenMenu();
    EXPECT_EQ(MessageAfter("btnMenuSave"), "You can save the game on your own turn.");
    EXPECT_TRUE(SavedRows(2).empty());
    EXPECT_EQ(MessageAfter("btnMenuSaveAs"), "You can save the game on your own turn.");
    EXPECT_FALSE(automation->IsVisible("SaveAs"));
}

TEST_F(GameMenuTest, SaveAsChecksTheNameAndSavesUnderIt) {
    AddFinished("Taken", "");
    StartGame();
    OpenMenu();
    Tap("btnMenuSaveAs");
    ASSERT_TRUE(automation->IsVisible("SaveAs"));
    Tap("txtSaveAsName");
    // Three blanks are not an empty text, yet they count as no name.
    automation->Type("   ");
    EXPECT_EQ(MessageAfter("btnSaveAsSave"), "Please enter a game name.");
    Tap("txtSaveAsName");
    // One Backspace for each of the three blanks, so the field holds exactly Taken afterwards and
    // the clash is found by the whole title.
    for (int i = 0; i < 3; ++i) automation->PressKey(platform::Key::Backspace);
    automation->Type("Taken");
    EXPECT_EQ(MessageAfter("btnSaveAsSave"),
              "Game name 'Taken' is already taken, please choose a different game name.");
    Tap("txtSaveAsName");
    // End puts the cursor behind the refused name, which is still in the field, so typing gives
    // Taken 2.
    automation->PressKey(platform::Key::End);
    automation->Type(" 2");
    EXPECT_EQ(MessageAfter("btnSaveAsSave"), "The game was saved.");
    EXPECT_FALSE(automation->IsVisible("SaveAs"));
    ASSERT_EQ(SavedRows(2).size(), 1u);
    EXPECT_EQ(SavedRows(2)[0].gameTitle, "Taken 2");
}

TEST_F(GameMenuTest, SaveAsWithoutTheProfileReadSaysSoInsteadOfTakingTheNameAsFree) {
    AddFinished("Taken", "");
    HideTable("Players");
    StartGame();
    OpenMenu();
    Tap("btnMenuSaveAs");
    Tap("txtSaveAsName");
    automation->Type("Taken");
    // With the profile unread, the clash with the finished game cannot be checked, so saving
    // stops; treating a failed read as no match would store a second Taken.
    EXPECT_EQ(MessageAfter("btnSaveAsSave"),
              "The players database could not be read. Please try again later.");
    EXPECT_TRUE(SavedRows(2).empty());
}

TEST_F(GameMenuTest, AfterTheEndSavingUpdatesOnlyTheGamesOwnFinishedRow) {
    AddFinished("Bob-1", "1234");  // an older finished game of the same title
    StartGame();
    OpenMenu();
    // This saved row is what the end of the game must remove further down.
    EXPECT_EQ(MessageAfter("btnMenuSave"), "The game was saved.");
    Tap("GameMenu/btnReturn");
    automation->Advance(0.3f);
    Tap("btnSurrender");
    automation->Advance(0.3f);
    Tap("resign_popup/btnResign");
    automation->Advance(3.0f);
    app->popups().HideAll(false);
    automation->Frames(2);
    EXPECT_TRUE(SavedRows(2).empty()) << "the ended game's saved row goes";
    ASSERT_EQ(FinishedRows(2).size(), 2u);
    OpenMenu();
    // The ended game already has its finished row, so saving must update that one: two rows
    // before, two after.
    EXPECT_EQ(MessageAfter("btnMenuSave"), "The game was saved.");
    const auto rows = FinishedRows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].moves, "1234") << "the older game of that title is left as it was";
    // Bob has White and resigns, hence 0-1.
    EXPECT_EQ(rows[1].gameResult, "0-1:Surrender");
}

TEST_F(GameMenuTest, LeavingAnUnsavedGameAsksFirst) {
    StartGame();
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "profile-game.png"));
    OpenMenu();
    Tap("GameMenu/btnGoHome");
    automation->Advance(0.3f);
    EXPECT_EQ(Read("PopUpYesNo Message"), "The game is not saved. Leave it anyway?");
    Tap("btnNo");
    automation->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    // The menu is still open after No, so its button is tapped again without OpenMenu.
    Tap("GameMenu/btnGoHome");
    automation->Advance(0.3f);
    Tap("btnYes");
    automation->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
    // Leaving also empties the carried game, so no later scene can pick it up.
    EXPECT_EQ(ChessGameDataManager::Instance().chessGameData.gameTitle, "");
}

TEST_F(GameMenuTest, TheGameShowsItsTitleAndBackAsksLikeHome) {
    StartGame();
    EXPECT_EQ(Read("gameTitle"), "Bob-1");
    Tap("btnBack");
    Settle();
    EXPECT_EQ(Read("PopUpYesNo Message"), "The game is not saved. Leave it anyway?");
    Tap("btnNo");
    Settle();
    OpenMenu();
    EXPECT_EQ(MessageAfter("btnMenuSave"), "The game was saved.");
    Tap("GameMenu/btnReturn");
    Settle();
    // The game was saved and no move made since, so Back leaves without the question.
    Tap("btnBack");
    automation->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::HOME_SCENE);
}

TEST_F(GameMenuTest, TheTabbedMenusGamesHaveNoGameMenu) {
    ChessGameDataManager::Instance().chessGameData = ComputerGameSetup("0", true, 600, 0, "Ann");
    app->LoadScene(SceneNames::GAME_SCENE);
    automation->Frames(2);
    // The node must be missing from the tree, not merely hidden.
    EXPECT_EQ(automation->Find("GameMenu"), nullptr);
}

}  // namespace
}  // namespace chess
