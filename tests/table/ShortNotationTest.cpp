// The "Short notation" switch on the game screen's move strip and log.
#include "TableTestSupport.h"

namespace chess::testing {
namespace {

TEST_F(TableTest, ShortNotationTurnsTheStripAndTheLogToStandardNotation) {
    NotationManager::Instance().SetShortNotationOnOff(true);
    StartGame("", true, /*friendGame=*/true);
    for (const char* move : {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6"}) PlayMove(move);
    EXPECT_EQ(Read("LogRow3 Black"), "Nf6");
    EXPECT_EQ(Read("StripEntry3 White Text"), "Qh5");
    PlayMove("h5f7");
    EXPECT_EQ(Read("LogRow4 White"), "Qxf7#");
    EXPECT_EQ(Read("StripEntry4 White Text"), "Qxf7#");
    NotationManager::Instance().SetShortNotationOnOff(false);
}

}  // namespace
}  // namespace chess::testing
