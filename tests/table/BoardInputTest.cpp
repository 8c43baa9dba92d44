// Taps on the game screen: moving, castling, promotion, refused taps.
#include "TableTestSupport.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/LegalMovesManager.h"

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
    // The double step leaves e6 as the en passant target, and Black's move brings the move number
    // to 2.
    EXPECT_EQ(CentralFen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("table-friend-game.png")));
}

TEST_F(BoardInputTest, CastlingByTappingTheKingThenTheRookOrItsTarget) {
    ResumeGame("", true, {"e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5"}, /*friendGame=*/true);
    // Copied before the taps, since the last move's marks recolour these squares.
    const platform::Color e1Before = bot->Find(QuadName("e1"))->color;
    const platform::Color h1Before = bot->Find(QuadName("h1"))->color;
    TapSquare("e1");
    TapSquare("h1");  // the rook's square
    bot->Advance(0.3f);
    // The rook's square only names the move; the king still ends on g1 and the rook on f1.
    EXPECT_EQ(PieceOn("g1"), "King W");
    EXPECT_EQ(PieceOn("f1"), "Rook W");
    EXPECT_EQ(PieceOn("h1"), "");
    EXPECT_NE(bot->Find(QuadName("e1"))->color, e1Before)
        << "the last move is marked on the tapped squares";
    EXPECT_NE(bot->Find(QuadName("h1"))->color, h1Before);
    EXPECT_EQ(app->sound.History().back(), "castle");

    // One move back in a hot-seat game, then the king's target square: still on rank 1.
    Tap("btnUndo");
    EXPECT_EQ(PieceOn("e1"), "King W");
    EXPECT_EQ(PieceOn("h1"), "Rook W");
    // The same castling by the other gesture, possible again only because the undo gave back the
    // right to castle.
    PlayMove("e1g1");
    EXPECT_EQ(PieceOn("g1"), "King W");
    EXPECT_EQ(PieceOn("f1"), "Rook W");
    PlayMove("e8g8");
    EXPECT_EQ(PieceOn("g8"), "King B");
    EXPECT_EQ(PieceOn("f8"), "Rook B");
    // Six half-moves since e7e5, the last pawn move, give the clock 6; four full moves played make
    // the next one number 5.
    EXPECT_EQ(CentralFen(), "rnbq1rk1/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 w - - 6 5");
}

TEST_F(BoardInputTest, ACaptureThatGivesCheckSoundsAsCheck) {
    ResumeGame("", true, {"e2e4", "e7e5", "d1h5", "b8c6"}, /*friendGame=*/true);
    // Takes the f7 pawn and checks the king on e8: the check sound wins over the capture sound.
    PlayMove("h5f7");
    EXPECT_EQ(app->sound.History().back(), "move-check");
    EXPECT_EQ(app->device.Vibrations().back(), "short peek");
    // No white piece guards f7, so the king may take the queen; this capture gives no check.
    PlayMove("e8f7");
    EXPECT_EQ(app->sound.History().back(), "capture");
}

TEST_F(BoardInputTest, BlackTakesEnPassantAndTheWhitePawnAboveTheTargetGoes) {
    ResumeGame("", true, {"a2a3", "d7d5", "a3a4", "d5d4", "e2e4"}, /*friendGame=*/true);
    PlayMove("d4e3");
    EXPECT_EQ(PieceOn("e3"), "Pawn B");
    // The taken pawn stood on e4, one rank above the target e3, so a square other than the
    // destination has to be cleared.
    EXPECT_EQ(PieceOn("e4"), "");
    EXPECT_EQ(PieceOn("d4"), "");
    EXPECT_EQ(app->sound.History().back(), "capture");
}

// The parameters are the button name, the piece name and the piece's letter in a FEN string.
class PromotionTest
    : public TableTest,
      public ::testing::WithParamInterface<std::tuple<const char*, const char*, char>> {};

TEST_P(PromotionTest, ThePopupWaitsForTheChosenPiece) {
    const auto [button, piece, letter] = GetParam();
    // Brings a white pawn to b7, next to the black rook on a8; Black's moves stay on the other
    // wing, so that rook and the c8 bishop are untouched.
    ResumeGame("", true, {"a2a4", "h7h5", "a4a5", "h5h4", "a5a6", "h4h3", "a6b7", "h3g2"},
               /*friendGame=*/true);
    TapSquare("b7");
    TapSquare("a8");
    EXPECT_TRUE(app->popups().IsShown("promotion_popup"));
    bot->Advance(0.5f);
    // Nothing is played until a piece is chosen; a tap on the board meanwhile goes to the popup.
    EXPECT_EQ(PieceOn("a8"), "Rook B");
    EXPECT_EQ(PieceOn("b7"), "Pawn W");
    // c8 would be a legal capture for the b7 pawn, so a tap that leaked through to the board could
    // show here.
    bot->Tap(bot->Find(QuadName("c8"))->CanvasRect().Center());
    EXPECT_EQ(PieceOn("c8"), "Bishop B");
    Tap(button);
    bot->Advance(0.9f);
    EXPECT_FALSE(app->popups().IsShown("promotion_popup"));
    EXPECT_EQ(PieceOn("a8"), std::string(piece) + " W");
    EXPECT_EQ(PieceOn("b7"), "");
    // A FEN string starts at a8, so its first character is the new piece, upper case for White.
    EXPECT_EQ(CentralFen().substr(0, 1), std::string(1, letter));
    // The move also takes the rook, yet the promotion sound is the last one played.
    EXPECT_EQ(app->sound.History().back(), "promote");
}

INSTANTIATE_TEST_SUITE_P(EachPiece, PromotionTest,
                         ::testing::Values(std::make_tuple("btnQueen", "Queen", 'Q'),
                                           std::make_tuple("btnKnight", "Knight", 'N'),
                                           std::make_tuple("btnRook", "Rook", 'R'),
                                           std::make_tuple("btnBishop", "Bishop", 'B')),
                         [](const auto& info) { return std::string(std::get<1>(info.param)); });

TEST_F(BoardInputTest, IllegalTapsAreIgnored) {
    StartGame("", true, /*friendGame=*/true);
    TapSquare("e2");
    // Files and ranks count from 0 and the ID is rank * 8 + file: e3 is 2 * 8 + 4 = 20, e4 is 3 *
    // 8 + 4 = 28.
    EXPECT_TRUE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:2 ID:20"));
    EXPECT_TRUE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:3 ID:28"));
    TapSquare("e5");              // no legal target
    bot->Tap({540.0f, 1327.0f});  // beside the board
    EXPECT_EQ(PieceOn("e2"), "Pawn W");
    EXPECT_TRUE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:3 ID:28"))
        << "the pawn stays selected";
    TapSquare("g1");  // another piece takes the selection
    EXPECT_FALSE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:3 ID:28"));
    EXPECT_TRUE(bot->IsVisible("Legal Non-Capture Sprite File:5 Rank:2 ID:21"));
    TapSquare("g3");  // not a knight's move
    EXPECT_EQ(PieceOn("g1"), "Knight W");
    TapSquare("e7");  // black's piece while white is to move: selected, no targets, no move
    EXPECT_FALSE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:4 ID:36"));
    TapSquare("e5");
    EXPECT_EQ(PieceOn("e7"), "Pawn B");
    EXPECT_EQ(CentralMoves().size(), 0u);
}

TEST_F(BoardInputTest, TapsOnTheComputersTurnMoveNothing) {
    StartGame("4", true);
    PlayMove("e2e4");
    // One move means the computer has not answered yet, so the taps below fall on its turn.
    ASSERT_EQ(CentralMoves().size(), 1u);
    TapSquare("d2");
    EXPECT_FALSE(bot->IsVisible("Legal Non-Capture Sprite File:3 Rank:3 ID:27"))
        << "no targets off turn";
    TapSquare("d4");
    EXPECT_EQ(PieceOn("d2"), "Pawn W");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    EXPECT_EQ(CentralMoves().size(), 2u);
    // The player's quiet move sounded as their own, the computer's as the opponent's.
    const auto& sounds = app->sound.History();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "move-self");
    // The test does not fix the computer's reply, so a plain move, a capture or a check is
    // accepted.
    EXPECT_TRUE(sounds[1] == "move-opponent" || sounds[1] == "capture" || sounds[1] == "move-check")
        << sounds[1];
}

TEST_F(BoardInputTest, WithTheLegalMovesSettingOffNoMarkersExist) {
    // Both settings go off before the game starts, so they already hold when its board appears.
    LegalMovesManager::Instance().SetLegalMovesTypeOnOff(false);
    CoordinatesManager::Instance().SetCoordinatesTypeOnOff(false);
    StartGame("", true, /*friendGame=*/true);
    // Null means the object does not exist at all, which is more than being hidden.
    EXPECT_EQ(bot->Find("Legal Non-Capture Sprite File:4 Rank:3 ID:28"), nullptr);
    EXPECT_EQ(bot->Find("Annotation File:0 Rank:0 ID:0 Content:a"), nullptr);
    TapSquare("e2");
    TapSquare("e4");
    bot->Advance(0.3f);
    EXPECT_EQ(PieceOn("e4"), "Pawn W");
}

}  // namespace
}  // namespace chess::testing
