// The game table set up another way than the game screen: a board that is only watched.
#include "TableTestSupport.h"
#include "table/GameTable.h"

namespace chess::testing {
namespace {

// A screen made of the table as a replay watches it.
class WatchedTableScene : public platform::Scene {
public:
    void Start(platform::App& app) override {
        table_ = std::make_unique<GameTable>(app, Root(),
                                             GameTable::Watched(SceneNames::GAME_REVIEW_SCENE));
        table_->Start();
    }
    void Update(platform::App&, float, float) override { table_->Update(); }

private:
    std::unique_ptr<GameTable> table_;
};

class GameTableTest : public TableTest {
protected:
    void OpenWatchedTable() {
        app->RegisterScene("Watched", [] { return std::make_unique<WatchedTableScene>(); });
        ASSERT_TRUE(app->LoadScene("Watched"));
        app->Step();
    }
};

TEST_F(GameTableTest, AWatchedTableShowsItsButtonsOnlyAndNeitherMovesNorRunsAClock) {
    // The computer has White, so a playing table would ask it for the first move.
    ChessGameData& data = Data();
    data.loadGame = true;
    data.newGame = true;
    data.AiStrength = "0";
    data.isHumanWhite = false;
    data.initialTime = 300;
    data.gameTitle = "Guest-1";
    OpenWatchedTable();

    for (const char* hidden : {"btnUndo", "btnHint", "btnSurrender", "btnSave", "btnReview"})
        EXPECT_FALSE(bot->IsVisible(hidden)) << hidden << " is shown";
    EXPECT_TRUE(bot->IsVisible("btnCopyFen"));
    EXPECT_TRUE(bot->IsVisible("btnCopyPgn"));

    bot->AdvanceInRealTime(3.0f);
    EXPECT_EQ(BoardDifference(Position::START_FEN), "") << "the computer moved on a watched board";
    const std::string clock = Read("lowerTimeDisplay");
    TapSquare("e7");
    TapSquare("e5");
    bot->Advance(3.0f);
    EXPECT_EQ(BoardDifference(Position::START_FEN), "") << "a tap moved a piece";
    EXPECT_EQ(Read("lowerTimeDisplay"), clock);
}

}  // namespace
}  // namespace chess::testing
