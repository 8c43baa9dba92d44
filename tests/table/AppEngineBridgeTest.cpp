// The native engine bridge is the app's: what one app left with it is not there for the next.
#include <algorithm>

#include "TableTestSupport.h"
#include "opponent/ChessAiTestSupport.h"

namespace chess::testing {
namespace {

TEST_F(TableTest, ASecondAppStartsWithAFreshEngineBridge) {
    ChessAiDouble engine;
    ASSERT_TRUE(engine.Open());
    engine.reset();
    engine.setScript("");  // the first app's move request is never answered
    AppChessAiPlugin(*app).SetLibraryPath(ChessAiDouble::Path());
    StartGame("3", /*humanWhite=*/false);
    std::vector<std::string> sent;
    ASSERT_TRUE(RunUntil([&] {
        for (const std::string& c : engine.TakeCommands()) sent.push_back(c);
        return std::any_of(sent.begin(), sent.end(),
                           [](const std::string& c) { return c.rfind("go depth", 0) == 0; });
    })) << Log();

    RestartApp();
    EXPECT_EQ(engine.shutdowns(), 1) << "the first app's engine goes with it";
    ChessAiPlugin& bridge = AppChessAiPlugin(*app);
    EXPECT_FALSE(bridge.isInitialized);
    EXPECT_EQ(bridge.SkillLevelSent(), "");
    // The search the first app left waiting does not swallow the answer to this one.
    engine.reset();
    bridge.SetLibraryPath(ChessAiDouble::Path());
    StartGame("3", /*humanWhite=*/false);
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 1; })) << Log();
    EXPECT_EQ(engine.inits(), 1);
}

}  // namespace
}  // namespace chess::testing
