// The game screen when the native engine's library cannot be loaded: the levels it plays say so
// at once and offer the built-in engine's strongest level; a hint is refused without charge.
#include "TableTestSupport.h"
#include "table/AppChessAiPlugin.h"

namespace chess::testing {
namespace {

class MissingEngineTest : public TableTest {
protected:
    // The base SetUp comes first because the plugin is built on its app. The path has to be in
    // place before a test starts a game, since the popup is expected within the first 0.3 s.
    void SetUp() override {
        TableTest::SetUp();
        AppChessAiPlugin(*app).SetLibraryPath("/nonexistent/libandroid-ai.so");
    }
    bool OfferShown() { return app->popups().IsShown("engine_missing_popup"); }
};

// Each case takes the offer and then needs a real move from the computer, which shows that the
// game carries on after the switch and not merely that the popup closes.
TEST_F(MissingEngineTest, ANativeLevelOffersTheBuiltInEngineAndPlaysOnWithIt) {
    struct Case {
        const char* strength;
        const char* name;
        bool humanWhite;  // else the computer opens
    };
    const Case cases[] = {{"3", "Hard", false}, {"2", "Medium", true}, {"4", "Master", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepting the offer changes AiStrength in this shared data, so each case starts from a
        // fresh value.
        Data() = ChessGameData{};
        StartGame(c.strength, c.humanWhite, false, 5);
        if (c.humanWhite) {
            // Said before the first move, not after it.
            bot->Advance(0.3f);
            ASSERT_TRUE(OfferShown());
            Tap("engine_missing_popup/btnPlayOffered");
            bot->Advance(0.3f);
            PlayMove("e2e4");
        } else {
            bot->Advance(0.3f);
            ASSERT_TRUE(OfferShown());
            EXPECT_NE(Read("engine_missing_popup/message").find(c.name), std::string::npos)
                << Read("engine_missing_popup/message");
            EXPECT_EQ(Read("engine_missing_popup/btnPlayOffered Label"), "Play Easy");
            EXPECT_FALSE(bot->IsVisible("thinking")) << "nobody is thinking while asked";
            ASSERT_TRUE(bot->Screenshot(ArtifactPath("engine-missing-popup.png")));
            // The computer has White here and sits at the top, so this is the clock of the side to
            // move, the one that would lose time during the 3 s wait.
            const std::string clock = Read("upperTimeDisplay");
            bot->Advance(3.0f);
            EXPECT_EQ(Read("upperTimeDisplay"), clock) << "the clock waits for the answer";
            Tap("engine_missing_popup/btnPlayOffered");
        }
        // With the human as White the count is e2e4 plus the reply, 2; otherwise it is the
        // computer's opening move alone, 1.
        const size_t expected = c.humanWhite ? 2 : 1;
        ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == expected; }, 20.0)) << Log();
        // The switch is written back to the game data, and the name beside the board follows it.
        EXPECT_EQ(Data().AiStrength, "1");
        EXPECT_EQ(Read("upperUsername"), "Easy");
    }
}

TEST_F(MissingEngineTest, BackToTheMenuLeavesTheGame) {
    StartGame("4", false);
    bot->Advance(0.3f);
    ASSERT_TRUE(OfferShown());
    Tap("engine_missing_popup/btnLeave");
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
}

TEST_F(MissingEngineTest, AHintIsRefusedAndCostsNothing) {
    // Strength "0" needs no native engine, so no popup covers the board and the hint is the first
    // thing to ask for it.
    StartGame("0", true);
    EXPECT_FALSE(OfferShown()) << "the built-in engine plays this level";
    Tap("btnHint");
    EXPECT_EQ(Read("toast_popup Body"),
              "Hints need the chess engine, which could not be started on this device.");
    EXPECT_EQ(GemsManager::Instance().Gems, 100);
    EXPECT_FALSE(bot->IsVisible("thinking"));
}

}  // namespace
}  // namespace chess::testing
