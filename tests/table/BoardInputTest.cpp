// Taps on the game screen: moving, castling, promotion, refused taps.
#include "TableTestSupport.h"

namespace chess::testing {
namespace {

using BoardInputTest = TableTest;

TEST_F(BoardInputTest, TapToMoveInAFriendGameShowsTheMoveEverywhere) {
    StartGame("", true, /*friendGame=*/true);
    EXPECT_EQ(Read("gameTitle"), "Play a friend");
    EXPECT_EQ(PieceOn("e2"), "Pawn W");
    PlayMove("e2e4");
    EXPECT_EQ(PieceOn("e2"), "");
    EXPECT_EQ(PieceOn("e4"), "Pawn W");
    EXPECT_EQ(Read("StripEntry1 Number"), "1.");
    EXPECT_EQ(Read("StripEntry1 White Text"), "e2e4");
    EXPECT_EQ(Read("LogRow1 White"), "e2e4");
    PlayMove("e7e5");
    EXPECT_EQ(PieceOn("e5"), "Pawn B");
    EXPECT_EQ(Read("StripEntry1 Black Text"), "e7e5");
    EXPECT_EQ(CentralFen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("table-friend-game.png")));
}

}  // namespace
}  // namespace chess::testing
