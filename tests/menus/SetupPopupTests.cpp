#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "menus/MenuTestSupport.h"
#include "opponent/StrengthTable.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"

namespace chess {
namespace {

using testing::MenuTest;
using testing::StandInScene;

// Reads the popups the way a player sees them, by which highlight is visible, so a choice that is
// kept internally but not shown would fail.
class SetupPopupTest : public MenuTest {
protected:
    // The strength button whose "Shine" is visible, or "" when none or several are.
    std::string ShiningStrength() const {
        std::string shining;
        for (const char* name : {"btnBeginner", "btnEasy", "btnMedium", "btnHard", "btnMaster"}) {
            if (automation->IsVisible(std::string("play_computer_popup/") + name + "/Shine")) {
                // A second visible highlight gives the same answer as none, so comparing with one
                // name also proves that the highlight is the only one.
                if (!shining.empty()) return "";
                shining = name;
            }
        }
        return shining;
    }
    // The buttons of a group whose selection background is visible.
    std::vector<std::string> Chosen(const std::string& popup,
                                    const std::vector<std::string>& group) const {
        // The result follows the order of the group, and a test expecting a single name also
        // proves that the others are not highlighted.
        std::vector<std::string> chosen;
        for (const std::string& name : group) {
            if (automation->IsVisible(popup + "/" + name + "/Background")) chosen.push_back(name);
        }
        return chosen;
    }
    // A failed ASSERT inside a helper leaves only the helper; the calling test runs on, with the
    // failure recorded.
    void OpenComputerPopup() {
        Tap("btnPlayComputer");
        Settle();
        ASSERT_TRUE(app->popups().IsShown("play_computer_popup"));
    }
};

// Both popups use the same button names, so a name is always looked up with its popup's name in
// front.
const std::vector<std::string> COLOURS = {"btnPlayAsWhite", "btnPlayAsBlack", "btnPlayAsRandom"};
const std::vector<std::string> TIMES = {"btnTime5Min", "btnTime10Min", "btnTime15Min",
                                        "btnTime30Min"};
const std::vector<std::string> INCREMENTS = {"btnTimeIncrement0s", "btnTimeIncrement2s",
                                             "btnTimeIncrement4s", "btnTimeIncrement6s",
                                             "btnTimeIncrement8s"};

// Takes values other than the opening ones for each group, so none of the carried data can be
// right merely by default.
TEST_F(SetupPopupTest, ComputerGameFillsTheCarriedDataAndLoadsTheGameScreen) {
    AddPlayer("Ann");
    // A leftover puzzle entry; starting an ordinary game must remove it, which is checked further
    // down.
    GetSettingsStore().SetString(StoredKeys::GAME_PUZZLE, "old");
    OpenMenu();
    OpenComputerPopup();

    // Opening state: 5 min, no increment, White, the stored strength (Beginner).
    EXPECT_EQ(ShiningStrength(), "btnBeginner");
    EXPECT_EQ(Chosen("play_computer_popup", COLOURS), std::vector<std::string>{"btnPlayAsWhite"});
    EXPECT_EQ(Chosen("play_computer_popup", TIMES), std::vector<std::string>{"btnTime5Min"});
    EXPECT_EQ(Chosen("play_computer_popup", INCREMENTS),
              std::vector<std::string>{"btnTimeIncrement0s"});

    Tap("play_computer_popup/btnHard");
    Tap("play_computer_popup/btnTime10Min");
    Tap("play_computer_popup/btnTimeIncrement4s");
    Tap("play_computer_popup/btnPlayAsBlack");
    EXPECT_EQ(ShiningStrength(), "btnHard");
    EXPECT_EQ(Chosen("play_computer_popup", COLOURS), std::vector<std::string>{"btnPlayAsBlack"});
    EXPECT_EQ(Chosen("play_computer_popup", TIMES), std::vector<std::string>{"btnTime10Min"});
    EXPECT_EQ(Chosen("play_computer_popup", INCREMENTS),
              std::vector<std::string>{"btnTimeIncrement4s"});

    Tap("play_computer_popup/btnPlay");
    // The fade takes half a second out (speed 2) before the screen changes.
    automation->Advance(0.3f);
    // At 0.3 s the fade is still running, so the menu must still be current; at 0.7 s in all the
    // change has happened.
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    automation->Advance(0.4f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);

    const ChessGameData& data = StandInScene::seen;
    EXPECT_TRUE(data.loadGame);
    EXPECT_TRUE(data.newGame);
    EXPECT_FALSE(data.saved);
    EXPECT_EQ(data.gameID, 0);
    // The strength travels as a text code from "0" for Beginner to "4" for Master, so Hard is "3".
    EXPECT_EQ(data.AiStrength, "3");
    EXPECT_EQ(data.moves, "");
    EXPECT_FALSE(data.isHumanWhite);
    EXPECT_FALSE(data.isHumanVsHuman);
    EXPECT_EQ(data.timeUsage, "");
    // Ten minutes as seconds, 10 * 60, both for the clock's start and for the time left.
    EXPECT_FLOAT_EQ(data.timeLeft, 600.0f);
    EXPECT_EQ(data.initialTime, 600);
    EXPECT_EQ(data.timeIncrement, 4);
    EXPECT_EQ(data.unmakesLimit, 1000);
    EXPECT_EQ(data.unmakesMade, 0);
    EXPECT_TRUE(std::regex_match(data.startDate, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << data.startDate;
    EXPECT_EQ(data.endDate, "");
    // The title is the profile's name and a suffix for the kind of game: -1 against the computer,
    // -2 against a friend.
    EXPECT_EQ(data.gameTitle, "Ann-1");
    EXPECT_EQ(data.gameResult, "");
    EXPECT_EQ(data.gameResultCode, "");

    EXPECT_FALSE(GetSettingsStore().HasKey(StoredKeys::GAME_PUZZLE));
    const auto lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty());
    // Reads the last analytics line, so the start of the level must be the latest event logged.
    EXPECT_NE(lines.back().find("level_start"), std::string::npos);
    EXPECT_NE(lines.back().find("Play Computer"), std::string::npos);
    // The strength chosen is the profile's default from now on.
    EXPECT_EQ(Players().front().defaultDifficulty, "3");
}

// Compares the figures on the buttons with the estimates file, so a new measurement needs no
// change here.
TEST_F(SetupPopupTest, EachStrengthShowsItsMeasuredFigureAndThePopupSaysWhatTheFiguresAre) {
    AddPlayer("Ann");
    OpenMenu();
    OpenComputerPopup();
    const auto estimates =
        ReadStrengthEstimates(std::filesystem::path(CHESS_DATA_DIR) / STRENGTH_ESTIMATES_FILE);
    // Stops the test early if the file lacks a level; otherwise at() below would throw for a
    // missing code.
    ASSERT_EQ(estimates.size(), static_cast<std::size_t>(STRENGTH_COUNT));
    for (const char* name : {"btnBeginner", "btnEasy", "btnMedium", "btnHard", "btnMaster"}) {
        const std::string label = Read(std::string("play_computer_popup/") + name);
        // The level is found through the label on the button, so a button showing another level's
        // figure is noticed. It stays null when no level has that name.
        const StrengthLevel* level = nullptr;
        for (const StrengthLevel& each : Strengths())
            if (label == each.name) level = &each;
        ASSERT_NE(level, nullptr) << label;
        EXPECT_EQ(Read(std::string("play_computer_popup/") + name + "/Estimate"),
                  StrengthEstimateText(estimates.at(std::string(level->code))));
    }
    // Beginner scored nothing against Easy: its figure is a ceiling, not an estimate.
    EXPECT_EQ(Read("play_computer_popup/btnBeginner/Estimate").rfind("< ", 0), 0u);
    EXPECT_EQ(Read("play_computer_popup/EstimateNote"),
              "Measured ratings on a chess engine's calibrated scale, not club ratings");
}

// The last three cases are values outside "0" to "4": an empty text, a number too high and a name.
// Each falls back to Beginner on screen, while the stored value is left as it was.
TEST_F(SetupPopupTest, TheStoredDefaultStrengthIsChosenWhenThePopupOpens) {
    struct Case {
        const char* stored;
        const char* shining;
    };
    const Case cases[] = {{"0", "btnBeginner"}, {"1", "btnEasy"},       {"2", "btnMedium"},
                          {"3", "btnHard"},     {"4", "btnMaster"},     {"", "btnBeginner"},
                          {"7", "btnBeginner"}, {"Hard", "btnBeginner"}};
    AddPlayer("Ann");
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            // Keeps the name, passing it as both old and new, and changes only the strength. The
            // writer is closed before the popup opens, so the popup reads the new value.
            PlayerDbWriter writer;
            writer.OpenDB();
            writer.UpdatePlayers("Ann", "Ann", c.stored);
            writer.CloseDB();
        }
        OpenComputerPopup();
        EXPECT_EQ(ShiningStrength(), c.shining);
        // Opening alone does not store anything.
        EXPECT_EQ(Players().front().defaultDifficulty, c.stored);
        Tap("play_computer_popup/btnClose");
        Settle();
        EXPECT_FALSE(app->popups().IsShown("play_computer_popup"));
    }
}

TEST_F(SetupPopupTest, AStrengthThatCannotBeStoredAsTheDefaultIsToldSo) {
    AddPlayer("Ann");
    OpenMenu();
    OpenComputerPopup();
    // Hidden only after the popup is open, so that reading the default works and just the write
    // caused by the tap fails.
    HideTable("Players");
    Tap("play_computer_popup/btnHard");
    EXPECT_EQ(app->popups().ToastText(),
              "The players database could not be changed. Nothing was stored.");
}

// Changes one choice in each of three groups, closes without playing and opens again. Time and
// colour are back at their opening values, but the strength was stored by the tap itself, with no
// need to press Play.
TEST_F(SetupPopupTest, ChoicesLastOnlyWhileShownButTheStrengthIsRemembered) {
    AddPlayer("Ann");
    OpenMenu();
    OpenComputerPopup();
    Tap("play_computer_popup/btnMaster");
    Tap("play_computer_popup/btnTime30Min");
    Tap("play_computer_popup/btnPlayAsRandom");
    Tap("play_computer_popup/btnClose");
    Settle();
    EXPECT_EQ(Players().front().defaultDifficulty, "4");

    OpenComputerPopup();
    EXPECT_EQ(ShiningStrength(), "btnMaster");
    EXPECT_EQ(Chosen("play_computer_popup", TIMES), std::vector<std::string>{"btnTime5Min"});
    EXPECT_EQ(Chosen("play_computer_popup", COLOURS), std::vector<std::string>{"btnPlayAsWhite"});
    // Only the first profile's default changes.
    AddPlayer("Bob", "1");
    Tap("play_computer_popup/btnMedium");
    // Ann was added first and is the profile the menu acts for, so her default changes and Bob's
    // stays "1".
    const auto players = Players();
    EXPECT_EQ(players[0].defaultDifficulty, "2");
    EXPECT_EQ(players[1].defaultDifficulty, "1");
}

TEST_F(SetupPopupTest, FriendGameFillsTheCarriedData) {
    AddPlayer("Ann");
    OpenMenu();
    Tap("btnPlayAFriend");
    Settle();
    ASSERT_TRUE(app->popups().IsShown("play_a_friend_popup"));
    EXPECT_EQ(Chosen("play_a_friend_popup", COLOURS), std::vector<std::string>{"btnPlayAsWhite"});
    EXPECT_EQ(Chosen("play_a_friend_popup", TIMES), std::vector<std::string>{"btnTime5Min"});
    // A friend's game has no computer strength to choose, so this popup has no such button.
    EXPECT_EQ(automation->Find("play_a_friend_popup/btnBeginner"), nullptr);
    Tap("play_a_friend_popup/btnTime15Min");
    Tap("play_a_friend_popup/btnTimeIncrement8s");
    Tap("play_a_friend_popup/btnPlay");
    // Covers the half second of fading out with some time to spare.
    automation->Advance(0.8f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);

    const ChessGameData& data = StandInScene::seen;
    EXPECT_TRUE(data.loadGame);
    EXPECT_TRUE(data.newGame);
    EXPECT_FALSE(data.saved);
    // With no strength chosen, this field carries a fixed word instead of a number code.
    EXPECT_EQ(data.AiStrength, "Opponent");
    EXPECT_TRUE(data.isHumanWhite);
    EXPECT_TRUE(data.isHumanVsHuman);
    EXPECT_EQ(data.initialTime, 900);
    EXPECT_EQ(data.timeIncrement, 8);
    EXPECT_FLOAT_EQ(data.timeLeft, 900.0f);
    EXPECT_EQ(data.unmakesLimit, 1000);
    EXPECT_EQ(data.gameTitle, "Ann-2");
    EXPECT_NE(AnalyticsLines().back().find("Play a Friend"), std::string::npos);
}

// The kind is told by the title's suffix: both rows are stored with isHumanVsHuman "False", yet
// starting a friend's game removes Ann-2 and keeps Ann-1.
TEST_F(SetupPopupTest, StartingANewGameReplacesOnlyTheUnfinishedGameOfItsKind) {
    AddPlayer("Ann");
    for (const char* title : {"Ann-1", "Ann-2"}) {
        PlayerDb::SavedGameRecord row;
        row.playerID = 1;
        row.gameTitle = title;
        row.timeControll = "300+0";
        row.isHumanWhite = "True";
        row.isHumanVsHuman = "False";
        AddSavedGame(row);
    }
    OpenMenu();
    Tap("btnPlayAFriend");
    Settle();
    // The unfinished Ann-2 brings up the resume popup first, and the setup popup follows only
    // after choosing a new game.
    Tap("resume_popup/btnNewGame");
    Settle();
    Tap("play_a_friend_popup/btnPlay");
    automation->Advance(0.8f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_FALSE(SavedGameExists("Ann-2"));
    EXPECT_TRUE(SavedGameExists("Ann-1"));
}

// With a fair choice, twelve games all get the same colour with probability 2 / 4096, about 1 in
// 2048, so the set is expected to hold both values.
TEST_F(SetupPopupTest, RandomColourVariesAndFixedColoursAreKept) {
    AddPlayer("Ann");
    std::set<bool> seen;
    for (int i = 0; i < 12; ++i) {
        OpenMenu();
        Tap("btnPlayAFriend");
        Settle();
        Tap("play_a_friend_popup/btnPlayAsRandom");
        Tap("play_a_friend_popup/btnPlay");
        automation->Advance(0.8f);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
        seen.insert(StandInScene::seen.isHumanWhite);
    }
    EXPECT_EQ(seen.size(), 2u);

    for (const auto& [button, white] :
         {std::pair{"btnPlayAsWhite", true}, std::pair{"btnPlayAsBlack", false}}) {
        // Repeated so that a colour drawn at random would be likely to show up as a mismatch.
        for (int i = 0; i < 3; ++i) {
            OpenMenu();
            Tap("btnPlayComputer");
            Settle();
            Tap(std::string("play_computer_popup/") + button);
            Tap("play_computer_popup/btnPlay");
            automation->Advance(0.8f);
            ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
            EXPECT_EQ(StandInScene::seen.isHumanWhite, white) << button;
        }
    }
}

// The title is built from the profile's name, the dash and the number. Without a profile the name
// part is empty, which leaves "-1" and "-2".
TEST_F(SetupPopupTest, WithoutAnyProfileTheTitlesAreBareSuffixes) {
    // The menu makes a guest at start, so remove it again before choosing.
    OpenMenu();
    {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.DeleteFromPlayers(FirstName());
        writer.CloseDB();
    }
    // The rest of the test means nothing if a profile is still there, so it stops here in that
    // case.
    ASSERT_TRUE(Players().empty());
    Tap("btnPlayComputer");
    Settle();
    Tap("play_computer_popup/btnPlay");
    automation->Advance(0.8f);
    ASSERT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_EQ(StandInScene::seen.gameTitle, "-1");

    OpenMenu();  // makes a new guest
    {
        // The guest just created has to go too, or its name would stand in front of the suffix.
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.DeleteFromPlayers(FirstName());
        writer.CloseDB();
    }
    Tap("btnPlayAFriend");
    Settle();
    Tap("play_a_friend_popup/btnPlay");
    automation->Advance(0.8f);
    EXPECT_EQ(StandInScene::seen.gameTitle, "-2");
}

TEST_F(SetupPopupTest, ADoubleTapOnPlayStartsOneGame) {
    AddPlayer("Ann");
    OpenMenu();
    OpenComputerPopup();
    // The point is taken once, before the first tap, so the second tap lands on the same spot
    // whatever the first has done to the button.
    const platform::Vec2 play =
        automation->Find("play_computer_popup/btnPlay")->CanvasRect().Center();
    automation->Tap(play);
    automation->Tap(play);
    // Long enough for a second start to happen as well, so the counts below would catch it.
    automation->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), SceneNames::GAME_SCENE);
    EXPECT_EQ(StandInScene::starts, 1);
    int levelStarts = 0;
    // Each comparison adds 1 or 0, which gives the number of level starts logged.
    for (const std::string& line : AnalyticsLines())
        levelStarts += line.find("level_start") != std::string::npos;
    EXPECT_EQ(levelStarts, 1);
}

}  // namespace
}  // namespace chess
