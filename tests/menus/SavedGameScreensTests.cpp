// The saved-game screens of the profile flow: the creation form, the load list and the game
// manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/MenuTestSupport.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "table/AppOpeningBook.h"

namespace chess {
namespace {

using testing::MenuTest;
using testing::StandInScene;

// Replays the texts in order from a default-constructed position, because each text is matched
// only against the moves legal at that point. A text that matches nothing is skipped without being
// played, so the texts after it are tried against a position they were not meant for; the size
// check then reports the mismatch.
std::string StoredMoves(const std::vector<std::string>& texts) {
    std::vector<std::uint16_t> moves;
    Position position;
    MoveGenerator generator;
    for (const std::string& text : texts) {
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove()))
            if (Move::ToCoordinateText(move) == text) {
                moves.push_back(move);
                position.MakeMove(move);
                // The list was generated before this move was made, so the search must stop here
                // instead of comparing further moves of the old position.
                break;
            }
    }
    // ASSERT_EQ cannot be used in a function that returns a value, so a mismatch is recorded as a
    // failure and the shortened list is still encoded.
    EXPECT_EQ(moves.size(), texts.size());
    return WriteMoves(moves);
}

// Builds a saved row whose fixed values the tests read back in their displayed form: strength "2"
// shows as Medium, and the start date shows without its time of day. The boolean columns hold the
// words "True" and "False" as text.
PlayerDb::SavedGameRecord Saved(std::int32_t playerID, const std::string& title,
                                const std::string& moves, const std::string& timeUsage = "") {
    PlayerDb::SavedGameRecord row;
    row.playerID = playerID;
    row.gameTitle = title;
    row.moves = moves;
    row.timeUsage = timeUsage;
    row.AIStrength = "2";
    row.isHumanWhite = "True";
    row.startDate = "2026-11-02 09:15:00";
    // Three take-backs allowed and one used, which the load screen shows as 2 remaining.
    row.unmakesLimit = 3;
    row.unmakesMade = 1;
    // Initial seconds and increment: "300+2" is shown as "5|2" and reaches the game as initialTime
    // 300 and timeIncrement 2.
    row.timeControll = "300+2";
    row.isHumanVsHuman = "False";
    return row;
}

// The counterpart for the finished-games table. Only the title and the player vary, as the tests
// look at little else of such a row.
PlayerDb::GameRecord Finished(std::int32_t playerID, const std::string& title) {
    PlayerDb::GameRecord row;
    row.playerID = playerID;
    row.gameTitle = title;
    row.moves = StoredMoves({"e2e4", "e7e5"});
    row.AIStrength = "1";
    row.isHumanWhite = "False";
    row.startDate = "2026-11-01 08:00:00";
    row.endDate = "2026-11-01";
    row.timeControll = "600+0";
    // The score in front of the colon is what the manager turns into "Black Won".
    row.gameResult = "0-1:Checkmate";
    row.isHumanVsHuman = "False";
    return row;
}

// Gives each test two profiles, with Bob as the chosen one, and an opening book whose loading
// flags the test controls. The tests write player ids as literals, 1 for Ann and 2 for Bob, so
// they depend on the order in which SetUp adds the two.
class SavedGameScreensTest : public MenuTest {
protected:
    void SetUp() override {
        // The base has to run first, since the lines below already use the app and the player
        // database.
        MenuTest::SetUp();
        AddPlayer("Ann", "2");
        AddPlayer("Bob", "4");
        // The profile screens act for the player named here, so rows with id 2 are listed and rows
        // with id 1 are not.
        GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
        // A book of the test's own in the app's place: its flags are the test's alone.
        book = &app->Keep(std::make_unique<OpeningBook>());
        // Marked as loaded from the outset, so that starting a game does not wait for the book;
        // the test about waiting clears the flag itself.
        book->hasLoaded.store(true);
    }

    // Does not own the book: the unique_ptr was handed to the app.
    OpeningBook* book = nullptr;

    // Works for both record types because each has a gameTitle, and keeps the order of the rows,
    // which the comparisons with expected lists rely on.
    template <typename Row>
    static std::vector<std::string> Titles(const std::vector<Row>& rows) {
        std::vector<std::string> titles;
        for (const Row& row : rows) titles.push_back(row.gameTitle);
        return titles;
    }
    static std::vector<std::string> SavedTitles(std::int32_t id) { return Titles(SavedRows(id)); }
    static std::vector<std::string> FinishedTitles(std::int32_t id) {
        return Titles(FinishedRows(id));
    }
};

// Satisfies the form's checks one at a time, so each message proves that the earlier checks passed
// and the later ones were not reached: strength first, then time, then name. One numbered title
// lies in each table, which makes Bob-3 the first that is free in both.
TEST_F(SavedGameScreensTest, TheCreationFormChecksInOrderAndFillsTheGame) {
    AddSavedGame(Saved(2, "Bob-1", ""));
    AddFinishedGame(Finished(2, "Bob-2"));
    AddSavedGame(Saved(2, "Duel", ""));
    Open(SceneNames::GAME_CREATION_SCENE);
    EXPECT_EQ(Read("drpDifficulty"), "Hard") << "the profile's default strength (index 4)";
    // Entry 0 counts as no choice, so the strengths start at entry 1.
    Choose("drpDifficulty", 0);
    EXPECT_EQ(MessageAfter("btnPlay"), "Please choose a strength.");
    Choose("drpDifficulty", 2);
    EXPECT_EQ(MessageAfter("btnPlay"), "Please enter the initial time in minutes.");
    // A lone minus sign holds no number and is answered like an empty field.
    TypeInto("txtInitialTime", "-");
    EXPECT_EQ(MessageAfter("btnPlay"), "Please enter the initial time in minutes.");
    TypeInto("txtInitialTime", "5");
    // This name belongs to a saved game of the same profile, added above.
    TypeInto("txtGameName", "Duel");
    EXPECT_EQ(MessageAfter("btnPlay"),
              "Game name 'Duel' is already taken, please choose a different game name.");
    Tap("txtGameName");
    // Four backspaces remove the four letters of "Duel". The two spaces typed next count as no
    // name, so the form goes on to generate a title instead of refusing or storing the blanks.
    for (int i = 0; i < 4; ++i) automation->PressKey(platform::Key::Backspace);
    automation->Type("  ");
    automation->Tap({540.0f, 100.0f});
    Choose("drpColor", 2);
    Tap("btnPlay");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    const ChessGameData& game = StandInScene::seen;
    EXPECT_EQ(game.gameTitle, "Bob-3") << "the first number free in both tables";
    EXPECT_EQ(game.AiStrength, "1") << "the second entry is Easy";
    // Five minutes are carried on as 5 * 60 = 300 seconds.
    EXPECT_EQ(game.initialTime, 300);
    // The increment and the take-back limit were left empty, and both arrive as 0.
    EXPECT_EQ(game.timeIncrement, 0);
    EXPECT_EQ(game.unmakesLimit, 0);
    EXPECT_FALSE(game.isHumanWhite);
    EXPECT_EQ(game.playerID, 2);
}

// Covers the sign and the upper bound of the number fields. A minus in the minutes is dropped, so
// "-5" gives 300 s, while a negative increment or limit is refused. The bound is that the seconds
// must fit a 32-bit int: 35791394 * 60 = 2147483640 fits below 2147483647, but 35791395 * 60 =
// 2147483700 does not.
TEST_F(SavedGameScreensTest, NumberFieldsRefuseNegativeLimitsAndTimesTooLong) {
    struct Case {
        const char* minutes;
        const char* increment;
        const char* takebacks;
        bool refused;
        // Compared only when the case is accepted; the refused cases just fill it with 0.
        int initialTime;
    };
    for (const Case& c :
         {Case{"-5", "", "", false, 300}, Case{"5", "-2", "", true, 0},
          Case{"5", "", "-1", true, 0}, Case{"35791395", "", "", true, 0},
          Case{"35791394", "", "", false, 35791394 * 60}, Case{"5", "99999999999", "", true, 0}}) {
        SCOPED_TRACE(std::string(c.minutes) + " " + c.increment + " " + c.takebacks);
        // Cleared for each case, so that a game started by an earlier one cannot satisfy the check
        // below.
        StandInScene::seen = {};
        Open(SceneNames::GAME_CREATION_SCENE);
        TypeInto("txtInitialTime", c.minutes);
        // An empty text means the field is left untouched; the test is on the first character,
        // which is then the terminator.
        if (*c.increment) TypeInto("txtIncrement", c.increment);
        if (*c.takebacks) TypeInto("txtTakebacks", c.takebacks);
        const std::string shown = MessageAfter("btnPlay");
        if (c.refused) {
            EXPECT_EQ(shown,
                      "The increment and the take-back limit must be 0 or more, and the "
                      "times must not be that long.");
        } else {
            // MessageAfter gives this text when the tap brings up no message, which here means the
            // form accepted the input.
            EXPECT_EQ(shown, "<no dialog>");
            automation->Advance(1.2f);
            EXPECT_EQ(StandInScene::seen.initialTime, c.initialTime);
        }
    }
}

// Follows one row from the list through its details and preview to the started game, with a
// deselection in between. Ann's row is there to show that the list is limited to the chosen
// profile.
TEST_F(SavedGameScreensTest, TheLoadListShowsDetailsAndPreviewAndLoadsTheGame) {
    AddSavedGame(Saved(1, "Ann-1", ""));
    // The four times are milliseconds, White's and Black's in turn. With 2 s added per move, White
    // has 300 - 1 - 3 = 296 s, shown as 4:56, and Black has 300 - 2 + 1 = 299 s, shown as 4:59.
    // Only the listed times count, although ten half-moves are stored.
    AddSavedGame(Saved(2, "Bob-1",
                       StoredMoves({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6",
                                    "e1g1", "f8e7"}),
                       "3000:4000:5000:1000"));
    AddSavedGame(Saved(2, "Bob-2", ""));
    Open(SceneNames::LOAD_GAME_SCENE);
    EXPECT_EQ(Read("Game1 Name"), "Bob-1");
    EXPECT_EQ(Read("Game1 Time"), "5|2");
    EXPECT_EQ(Read("Game1 Date"), "2026-11-02");
    EXPECT_EQ(Read("Game1 AI"), "Medium");
    EXPECT_EQ(automation->Find("Game3"), nullptr) << "Ann's game is not Bob's";
    // With nothing selected the preview shows placeholders, a plain "AI" and ten minutes, and the
    // action button is locked.
    EXPECT_EQ(Read("PreviewAiName"), "AI");
    EXPECT_EQ(Read("PreviewWhiteClock"), "White 10:00");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));

    Tap("Game1");
    EXPECT_EQ(Read("Info1"), "Game Name: Bob-1");
    EXPECT_EQ(Read("Info2"), "AI Strength: Medium");
    EXPECT_EQ(Read("Info3"), "Creation Date: 2026-11-02");
    EXPECT_EQ(Read("Info4"), "Remaining Takebacks: 2");
    EXPECT_EQ(Read("Info5"), "Time Control: 5|2");
    EXPECT_EQ(Read("Info6"), "Moves Played: 5");  // ten half-moves
    EXPECT_EQ(Read("PreviewAiName"), "Medium");
    // 300 s, less (3 - 2) s and (5 - 2) s for White, (4 - 2) s and (1 - 2) s for Black.
    EXPECT_EQ(Read("PreviewWhiteClock"), "White 4:56");
    EXPECT_EQ(Read("PreviewBlackClock"), "Black 4:59");
    EXPECT_TRUE(automation->IsInteractable("btnAction"));
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "load-game.png"));

    Tap("Game2");
    EXPECT_EQ(Read("Info6"), "Moves Played: 0");
    // A second tap on the selected row deselects it: the details shrink back to their bare labels
    // and the button locks again.
    Tap("Game2");
    EXPECT_EQ(Read("Info1"), "Game Name:");
    EXPECT_EQ(Read("Info4"), "Remaining Takebacks:");
    EXPECT_EQ(Read("PreviewAiName"), "AI");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));

    // The row has to be selected anew, as the taps above left nothing selected.
    Tap("Game1");
    Tap("btnAction");
    automation->Advance(1.2f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_EQ(StandInScene::seen.gameTitle, "Bob-1");
    EXPECT_TRUE(StandInScene::seen.loadGame);
    EXPECT_EQ(StandInScene::seen.initialTime, 300);
    EXPECT_EQ(StandInScene::seen.timeIncrement, 2);
    EXPECT_EQ(StandInScene::seen.playerID, 2);
}

// Runs the same wait twice, ended once by success and once by failure. The order matters:
// loadFailed is never cleared in the loop, so the failing pass must come last.
TEST_F(SavedGameScreensTest, LoadingWaitsForTheBookAndGoesOnWhenItFails) {
    AddSavedGame(Saved(2, "Bob-1", ""));
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "loads");
        // Undoes the true set by SetUp or by the previous pass, so that each pass starts with a
        // book that is still loading.
        book->hasLoaded.store(false);
        book->readEntries.store(0);
        Open(SceneNames::LOAD_GAME_SCENE);
        Tap("Game1");
        Tap("btnAction");
        // Longer than the 1.2 s in which the other tests see the game scene appear, so still being
        // on the load screen shows that it is waiting.
        automation->Advance(2.0f);
        EXPECT_EQ(app->CurrentSceneName(), SceneNames::LOAD_GAME_SCENE);
        EXPECT_TRUE(automation->IsVisible("LoadingPanel"));
        EXPECT_EQ(Read("LoadingText"), "Loading the opening book... 0.0%");
        // 185432 of 1500263 is 12.3599... percent. The expected 12.3% shows that the figure is cut
        // after one decimal; rounding would give 12.4%.
        book->totalEntries.store(1500263);
        book->readEntries.store(185432);
        automation->Advance(0.2f);
        EXPECT_EQ(Read("LoadingText"), "Loading the opening book... 12.3%");
        EXPECT_TRUE(automation->IsVisible("LoadingBarFill"));
        // The text and the bar are drawn over their panel, not hidden under it.
        const std::vector<platform::DrawItem> drawn = app->DrawList();
        // Gives a node's index in the draw list. Later items are painted over earlier ones, so a
        // greater index means nearer the viewer.
        auto place = [&](const std::string& name) {
            return std::find_if(
                       drawn.begin(), drawn.end(),
                       [&](const platform::DrawItem& item) { return item.node->name == name; }) -
                   drawn.begin();
        };
        EXPECT_GT(place("LoadingText"), place("LoadingPanel"));
        EXPECT_GT(place("LoadingBarFill"), place("LoadingPanel"));
        // One picture is enough, since both passes look alike up to this point.
        if (!fails) {
            ASSERT_TRUE(automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) /
                                               "load-game-waits-for-book.png"));
        }
        if (fails)
            book->loadFailed.store(true);
        else
            book->hasLoaded.store(true);
        // A short step, so that the failure message is read before the screen changes.
        automation->Advance(0.2f);
        if (fails) {
            EXPECT_EQ(Read("LoadingText"),
                      "The opening book could not be loaded; the game goes on without it.");
        }
        automation->Advance(1.2f);
        EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    }
}

// The Players table is hidden only after SetUp has stored the profiles, so the chosen name exists
// but its row cannot be read.
TEST_F(SavedGameScreensTest, AProfileThatCannotBeReadIsToldOnEachScreenThatActsForIt) {
    HideTable("Players");
    for (const char* scene : {SceneNames::LOAD_GAME_SCENE, SceneNames::GAME_MANAGER_SCENE,
                              SceneNames::GAME_CREATION_SCENE}) {
        SCOPED_TRACE(scene);
        // Lets any earlier toast run out. The empty text asserted next proves that the toast read
        // afterwards comes from the scene just opened.
        automation->Advance(5.0f);
        ASSERT_EQ(app->popups().ToastText(), "");
        Open(scene);
        EXPECT_EQ(app->popups().ToastText(), "The players database could not be read.");
    }
}

// A failed read must differ visibly from an empty result, both when a listed row is selected and
// when a whole screen is opened.
TEST_F(SavedGameScreensTest, AFailedReadIsShownNotTakenForNoGamesOrAFreeName) {
    AddSavedGame(Saved(2, "Bob-1", ""));
    // Listed while it could still be read; selected after.
    Open(SceneNames::LOAD_GAME_SCENE);
    // Both tables go, because the screens below read either list and the creation form looks for a
    // free title in both.
    HideTable("SavedGames");
    HideTable("GameRecords");
    Tap("Game1");
    EXPECT_EQ(app->popups().ToastText(), "This game could not be read.");
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    EXPECT_EQ(Read("Info1"), "Game Name:");
    const std::string readError = "The players database could not be read. Please try again later.";
    for (const char* scene : {SceneNames::LOAD_GAME_SCENE, SceneNames::GAME_MANAGER_SCENE}) {
        SCOPED_TRACE(scene);
        Open(scene);
        EXPECT_TRUE(automation->IsVisible("EmptyMarker"));
        EXPECT_EQ(Read("EmptyMarker"), readError);
        // The failed read left no access object marked open.
        EXPECT_FALSE(PlayerDb::IsOpenGlobal());
    }
    Open(SceneNames::GAME_CREATION_SCENE);
    // The strength is already filled from the profile, whose table is still readable. With a time
    // typed in, the search for a free title is the first step that can fail.
    TypeInto("txtInitialTime", "5");
    EXPECT_EQ(MessageAfter("btnPlay"), readError);
    // Long enough for a scene change, so staying on the form shows that no game was started.
    automation->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_CREATION_SCENE);
    EXPECT_FALSE(PlayerDb::IsOpenGlobal());
}

// No test hand on the book's flags: what the app itself does from its start.
using FreshStartTest = MenuTest;

// Uses the base fixture directly, so the book is the one the app loads for itself.
TEST_F(FreshStartTest, TheBookLoadedAtStartUpLetsLoadGameOpenTheGame) {
    AddPlayer("Bob", "4");
    GetSettingsStore().SetString(StoredKeys::USERNAME, "Bob");
    // Bob is the only player added here, so his id is 1 and not 2.
    AddSavedGame(Saved(1, "Bob-1", ""));
    Open(SceneNames::LOAD_GAME_SCENE);
    Tap("Game1");
    Tap("btnAction");
    // Waits for the real load to end before time is advanced, so the result does not depend on how
    // long reading the book takes.
    AppOpeningBook(*app).WaitForLoad();
    EXPECT_TRUE(AppOpeningBook(*app).hasLoaded.load());
    automation->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
}

// Walks through both lists in one run, because the steps build on each other: the title renamed at
// the start must still be there after switching to the finished games and back.
TEST_F(SavedGameScreensTest, TheManagerRenamesAndDeletesInBothLists) {
    AddSavedGame(Saved(2, "Bob-1", StoredMoves({"d2d4"})));
    AddSavedGame(Saved(2, "Bob-2", ""));
    AddFinishedGame(Finished(2, "Won"));
    Open(SceneNames::GAME_MANAGER_SCENE);
    EXPECT_FALSE(automation->IsInteractable("btnRename"));
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    Tap("Game1");
    EXPECT_EQ(Read("txtOldName"), "Bob-1");
    ASSERT_TRUE(
        automation->Screenshot(std::filesystem::path(CHESS_ARTIFACTS_DIR) / "game-manager.png"));
    EXPECT_EQ(MessageAfter("btnRename"), "Please enter a game name.");
    // "Won" is the title of a finished game, so this shows that renaming a saved game checks the
    // names in both tables.
    TypeInto("txtNewName", "Won");
    EXPECT_EQ(MessageAfter("btnRename"),
              "Game name Won is already taken, please choose a different game name.");
    Tap("txtNewName");
    // Removes the three letters of "Won" before the new name is typed.
    for (int i = 0; i < 3; ++i) automation->PressKey(platform::Key::Backspace);
    automation->Type("Opening");
    automation->Tap({540.0f, 100.0f});
    EXPECT_EQ(MessageAfter("btnRename"), "<no dialog>");
    EXPECT_EQ(Read("Game1 Name"), "Opening");
    // On screen the renamed game is still in the first row, while SavedTitles gives it last. The
    // two orders differ, so one must not be used to predict the other.
    EXPECT_EQ(SavedTitles(2), (std::vector<std::string>{"Bob-2", "Opening"}));

    // Switching lists clears the selection and the preview.
    EXPECT_EQ(Read("PreviewAiName"), "Medium");
    Choose("drpTableView", 1);
    automation->Frames(1);
    EXPECT_EQ(Read("txtOldName"), "");
    EXPECT_EQ(Read("PreviewAiName"), "AI");
    EXPECT_EQ(Read("Game1 Name"), "Won");
    EXPECT_EQ(Read("Game1 Result"), "Black Won");
    // The saved list had two rows and this one has a single row, so no row of the previous list
    // may be left behind.
    EXPECT_EQ(automation->Find("Game2"), nullptr);
    Tap("Game1");
    TypeInto("txtNewName", "Best");
    EXPECT_EQ(MessageAfter("btnRename"), "<no dialog>");
    EXPECT_EQ(FinishedTitles(2), (std::vector<std::string>{"Best"}));
    Tap("btnAction");
    automation->Advance(0.3f);
    EXPECT_EQ(Read("PopUpYesNo Message"),
              "Are you sure you want to delete this game? This action can not be undone.");
    // Answering No must leave the row in the table; the same dialog is then opened again for Yes.
    Tap("btnNo");
    automation->Advance(0.3f);
    EXPECT_EQ(FinishedTitles(2).size(), 1u);
    Tap("btnAction");
    automation->Advance(0.3f);
    Tap("btnYes");
    automation->Advance(0.3f);
    EXPECT_TRUE(FinishedTitles(2).empty());
    EXPECT_FALSE(automation->IsInteractable("btnAction"));
    // The marker for an empty list is looked for one frame after the deletion.
    automation->Frames(1);
    EXPECT_TRUE(automation->IsVisible("EmptyMarker"));

    // Back on the saved games: the renamed title, and deleting there too.
    Choose("drpTableView", 0);
    automation->Frames(1);
    EXPECT_EQ(Read("Game1 Name"), "Opening");
    // The second row is Bob-2, so "Opening" is the title that has to remain.
    Tap("Game2");
    Tap("btnAction");
    automation->Advance(0.3f);
    Tap("btnYes");
    automation->Advance(0.3f);
    EXPECT_EQ(SavedTitles(2), (std::vector<std::string>{"Opening"}));
}

}  // namespace
}  // namespace chess
