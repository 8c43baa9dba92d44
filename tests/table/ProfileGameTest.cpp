// A game of the profile screens is played for its own profile, not the tabbed menu's.
#include "TableTestSupport.h"

namespace chess::testing {
namespace {

class ProfileGameTest : public TableTest {
protected:
    // Stores a minimal two-player game, enough for a row that can be told apart by owner and
    // title.
    static void AddSaved(std::int32_t playerID, const std::string& title) {
        PlayerDb::SavedGameRecord row;
        row.playerID = playerID;
        row.gameTitle = title;
        row.AIStrength = "0";
        row.isHumanWhite = "True";
        row.timeControll = "1800+0";
        row.isHumanVsHuman = "True";
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToSavedGames(row);
        writer.CloseDB();
    }
    static std::vector<std::string> SavedTitles(std::int32_t playerID) {
        PlayerDbReader reader;
        reader.OpenDB();
        std::vector<std::string> titles;
        for (const auto& row : reader.ReadSavedGames(playerID)) titles.push_back(row.gameTitle);
        reader.CloseDB();
        // Sorted so that the expected lists don't depend on the order in which the database
        // returns rows.
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    static std::vector<PlayerDb::GameRecord> Archive(std::int32_t playerID) {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadGameRecords(playerID);
        reader.CloseDB();
        return rows;
    }
};

TEST_F(ProfileGameTest, AnEndedGameIsArchivedForItsOwnerAndLeavesOtherSlotsAlone) {
    PlayerDbWriter writer;
    writer.OpenDB();
    // Bob is added beside the existing player 1 and is addressed as player 2 from here on.
    writer.WriteToPlayers(PlayerDb::PlayerRecord(0, "Bob", "2", true));
    writer.CloseDB();
    AddSaved(1, "Guest-2");
    AddSaved(2, "Bob-2");
    // This row stands for the game about to be played; "Bob-2" has the same owner and "Guest-2"
    // another one, so a deletion that is too wide shows up in either list.
    AddSaved(2, "Match");
    ChessGameData& data = Data();
    data.playerID = 2;
    ResumeGame("", true, {"f2f3", "e7e5", "g2g4"}, /*friendGame=*/true);
    // The title must be set before the mating move, because the end of the game uses it for the
    // archive record and to pick the saved row to remove.
    Data().gameTitle = "Match";
    // Queen to h4 is mate after f3 and g4, so this one move ends the game with a Black win.
    PlayMove("d8h4");
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 30.0));
    ASSERT_EQ(Archive(2).size(), 1u);
    EXPECT_EQ(Archive(2)[0].gameTitle, "Match");
    EXPECT_EQ(Archive(2)[0].gameResult, "0-1:Checkmate");
    EXPECT_TRUE(Archive(1).empty());
    EXPECT_EQ(SavedTitles(2), (std::vector<std::string>{"Bob-2"})) << "only the game's own row";
    EXPECT_EQ(SavedTitles(1), (std::vector<std::string>{"Guest-2"}));
}

}  // namespace
}  // namespace chess::testing
