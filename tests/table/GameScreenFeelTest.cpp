// What a player notices on the game screen: the pause before the result, the highlight after a
// take-back, the clock under an advertisement and under a script's time scale, the move log's
// rows, drag and drop, the resign confirmation, the computer's thinking mark and its figures.
#include <SDL.h>

#include <map>
#include <sstream>

#include "TableTestSupport.h"
#include "platform/Widgets.h"

namespace chess::testing {
namespace {

// The fixture adds ways to measure the game screen to the table's test support: where a square
// lies, what colour it has, what a clock says and which colour is really drawn at a point. The
// tests drive the game through taps, drags and stepped time, and compare such readings before and
// after. Find's result is used unchecked here, so the names passed must exist on the screen.
class GameScreenFeelTest : public TableTest {
protected:
    platform::Vec2 SquareCenter(const std::string& square) {
        // In canvas units, the same as the pointer events and drags use, so the result can be
        // passed on to them directly.
        return bot->Find(QuadName(square))->CanvasRect().Center();
    }
    platform::Color SquareColor(const std::string& square) {
        // The colour set on the square's quad, which the highlight changes. A piece standing on
        // the square makes no difference to it, unlike a pixel taken from the picture.
        return bot->Find(QuadName(square))->color;
    }
    // A clock text "m:ss" in seconds.
    int Seconds(const std::string& clock) {
        // "4:35" gives 4 * 60 + 35 = 275. A text without a colon gives -1, which no running clock
        // shows.
        const std::string text = Read(clock);
        const size_t colon = text.find(':');
        if (colon == std::string::npos) return -1;
        return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
    }
    // The drawn colour at a canvas point (the picture is the canvas, one pixel a unit).
    platform::Color PixelAt(platform::Vec2 point) {
        SDL_Surface* picture = app->CaptureScreen();
        EXPECT_NE(picture, nullptr);
        if (picture == nullptr) return {};
        // The point is scaled by the picture's real size, so the reading also holds if the picture
        // is larger or smaller than the canvas.
        const int x = static_cast<int>(point.x * picture->w / platform::CANVAS_WIDTH);
        const int y = static_cast<int>(point.y * picture->h / platform::CANVAS_HEIGHT);
        // Rows are stepped by the pitch, in bytes, because a surface may pad its rows beyond width
        // times pixel size.
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(
            *reinterpret_cast<const Uint32*>(row + x * picture->format->BytesPerPixel) & 0xFFFFFF,
            picture->format, &r, &g, &b);
        // The caller owns the captured surface. It is freed only after the pixel has been decoded,
        // since row points into its memory.
        SDL_FreeSurface(picture);
        return platform::Color::Rgba8(r, g, b);
    }
    platform::Quad* Box(const std::string& name) {
        // The cast is unchecked: the name must belong to a quad, as the clock frames do.
        return static_cast<platform::Quad*>(bot->Find(name));
    }
};

TEST_F(GameScreenFeelTest, TheResultPauseShowsMovingDotsOnAPanelJustAroundThem) {
    StartGame("", true, /*friendGame=*/true);
    for (const char* move : {"f2f3", "e7e5", "g2g4"}) PlayMove(move);
    // The mating move is tapped square by square instead of through PlayMove, so that only three
    // frames pass and the pause before the result is still on.
    TapSquare("d8");
    TapSquare("h4");
    bot->Frames(3);
    ASSERT_TRUE(bot->IsVisible("progressIndicator"));
    const platform::Rect panel = bot->Find("progressIndicator")->CanvasRect();
    for (const char* dot : {"progressIndicator Dots Dot1", "progressIndicator Dots Dot2",
                            "progressIndicator Dots Dot3"}) {
        SCOPED_TRACE(dot);
        ASSERT_TRUE(bot->IsVisible(dot));
        const platform::Rect shown = bot->Find(dot)->CanvasRect();
        // The overlap of panel and dot has the dot's full size only if the dot lies wholly inside
        // the panel.
        EXPECT_TRUE(panel.Intersect(shown).w == shown.w && panel.Intersect(shown).h == shown.h);
    }
    // The dots are drawn on the panel, not hidden under it.
    const platform::Vec2 middle = bot->Find("progressIndicator Dots Dot2")->CanvasRect().Center();
    // Being visible says nothing about drawing order, so the picture itself is checked: at the
    // middle of the second dot the panel's own colour must not show.
    EXPECT_NE(PixelAt(middle), platform::palette::PANEL);
    // The panel is the dots' size plus a margin, not a box over the board.
    EXPECT_LT(panel.w, 3.0f * bot->Find("progressIndicator Dots")->CanvasRect().w);
    // The movement is read from the opacity of one dot at two moments a quarter of a second apart.
    const float before = bot->Opacity("progressIndicator Dots Dot1");
    bot->Advance(0.25f);
    EXPECT_NE(bot->Opacity("progressIndicator Dots Dot1"), before) << "the dots move";
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-end-progress.png")));
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 10.0));
    // The indicator has to be gone once the result is up.
    EXPECT_FALSE(bot->IsVisible("progressIndicator"));
}

TEST_F(GameScreenFeelTest, AfterATakeBackTheHighlightShowsTheMoveNowLast) {
    // One undo takes back one half-move between friends and two against the computer. The move
    // lists differ in length for that reason, and in both cases e7e5 is the last move afterwards.
    struct Case {
        const char* name;
        bool friendGame;
        std::vector<std::string> moves;
        std::vector<std::string> highlighted;  // after one undo
        std::vector<std::string> plain;
    };
    const Case cases[] = {
        {"friend game, one move back",
         true,
         {"b1c3", "e7e5", "d2d4"},
         {"e7", "e5"},
         {"d2", "d4", "b1", "c3"}},
        {"against the computer, two moves back",
         false,
         {"b1c3", "e7e5", "d2d4", "d7d5"},
         {"e7", "e5"},
         {"d2", "d4", "d7", "d5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame("0", true, c.friendGame);
        // The colours are taken in a fresh game, where no move is highlighted yet. The list holds
        // all squares used by either case.
        std::map<std::string, platform::Color> normal;
        for (const char* square : {"b1", "c3", "d2", "d4", "d5", "d7", "e5", "e7"})
            normal[square] = SquareColor(square);
        if (c.friendGame) {
            for (const std::string& move : c.moves) PlayMove(move);
        } else {
            // The position is resumed, not played, so that Black's moves are the ones in the table
            // and not whatever the computer would answer.
            ResumeGame("0", true, c.moves);
            // A resumed game shows its last move too.
            EXPECT_NE(SquareColor("d5"), normal["d5"]);
            EXPECT_NE(SquareColor("d7"), normal["d7"]);
        }
        // In the friend game this takes back d2d4; against the computer it takes back d7d5 and
        // d2d4 together.
        Tap("btnUndo");
        bot->Advance(0.1f);
        ASSERT_TRUE(bot->Screenshot(ArtifactPath(std::string("game-undo-highlight-") +
                                                 (c.friendGame ? "friend" : "computer") + ".png")));
        for (const std::string& square : c.highlighted)
            EXPECT_NE(SquareColor(square), normal[square]) << square << " is the last move";
        for (const std::string& square : c.plain)
            EXPECT_EQ(SquareColor(square), normal[square]) << square << " is not";
        if (c.friendGame) {
            // Back to the start: no move, no highlight.
            Tap("btnUndo");
            bot->Advance(0.1f);
            Tap("btnUndo");
            bot->Advance(0.1f);
            // All eight squares are compared, so a highlight left over from any of the three moves
            // would be found.
            for (const auto& [square, color] : normal) EXPECT_EQ(SquareColor(square), color);
        }
    }
}

TEST_F(GameScreenFeelTest, TheClockStandsStillWhileAVideoCoversTheScreen) {
    StartGame("", true, /*friendGame=*/true, 5);
    PlayMove("e2e4");
    bot->Advance(1.0f);
    // White has moved, so Black's clock, the upper one, is running and is the one the video could
    // wrongly use up.
    const int before = Seconds("upperTimeDisplay");
    Tap("btnRewardVideo");
    ASSERT_TRUE(bot->IsVisible("Ad Rewarded"));
    // Far longer than the rounding of the display, so even a clock running only part of the time
    // would show.
    bot->Advance(7.0f);
    EXPECT_EQ(Seconds("upperTimeDisplay"), before) << "the video took the player's time";
    Tap("Ad Close");
    bot->Advance(3.0f);
    // The display has whole seconds and the tap takes a little time itself, hence the tolerance of
    // one second.
    EXPECT_NEAR(Seconds("upperTimeDisplay"), before - 3, 1) << "the clock goes on afterwards";
}

TEST_F(GameScreenFeelTest, AScriptsTimeScaleRunsTheChessClockFaster) {
    StartGame("", true, /*friendGame=*/true, 5);
    PlayMove("e2e4");
    // The last line sets the scale back to 1, so the bot's later steps run at normal speed.
    std::istringstream script("time-scale 30\nwait 1\ntime-scale 1\n");
    std::ostringstream out;
    ASSERT_TRUE(bot->RunScript(script, out).ok) << out.str();
    // About 30 s of black's time in one second of frames.
    EXPECT_NEAR(Seconds("upperTimeDisplay"), 300 - 30, 2);
    // White's clock rests while Black is to move, whatever the time scale.
    EXPECT_EQ(Seconds("lowerTimeDisplay"), 300);
}

TEST_F(GameScreenFeelTest, TheMoveLogShowsFiveWholeRows) {
    StartGame("", true, /*friendGame=*/true);
    const std::vector<std::string> moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3",
                                            "f8c5", "c2c3", "d7d6", "b1d2", "c8e6", "d1e2", "d8e7"};
    // After each half-move the log has (played + 2) / 2 rows: 1 after the first and second, 2
    // after the third, 7 after the fourteenth. It is checked after every one, since a new row is
    // what makes the log scroll.
    for (size_t played = 0; played < moves.size(); ++played) {
        PlayMove(moves[played]);
        const platform::Rect log = bot->Find("moveLog")->CanvasRect();
        int whole = 0;
        for (size_t row = 1; row <= (played + 2) / 2; ++row) {
            const std::string name = "LogRow" + std::to_string(row);
            const platform::Rect rect = bot->Find(name)->CanvasRect();
            // The height of the overlap tells how much of the row can be seen. It must be the full
            // height or nothing; 0.01 only absorbs rounding.
            const platform::Rect shown = log.Intersect(rect);
            const bool inside = shown.h >= rect.h - 0.01f;
            const bool outside = shown.h <= 0.01f;
            EXPECT_TRUE(inside || outside) << name << " is cut after move " << played + 1;
            // A row that is fully shown adds 1, any other adds 0.
            whole += inside;
        }
        // From the eleventh half-move on there are six rows or more, and still exactly five must
        // fit.
        EXPECT_EQ(whole, std::min<int>(5, static_cast<int>((played + 2) / 2)));
    }
    // Scrolled back by hand half a row's worth and more, it still comes to rest on whole rows.
    const platform::Rect log = bot->Find("moveLog")->CanvasRect();
    // Dragging the content down by 57 units scrolls towards the older rows, by a distance that
    // would leave a row cut if the log simply stopped there.
    bot->Drag(log.Center(), log.Center() + platform::Vec2{0.0f, 57.0f});
    for (int row = 1; row <= 7; ++row) {
        const platform::Rect rect = bot->Find("LogRow" + std::to_string(row))->CanvasRect();
        const float shown = log.Intersect(rect).h;
        EXPECT_TRUE(shown >= rect.h - 0.01f || shown <= 0.01f) << "LogRow" << row << " is cut";
    }
    // With seven rows and room for five, rows 1 and 2 are the ones out of sight at the end of the
    // log. Seeing either of them proves that the drag had an effect and the loop above did not
    // just check an unmoved log.
    EXPECT_TRUE(bot->IsVisible("LogRow1") || bot->IsVisible("LogRow2")) << "it did scroll back";
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-move-log.png")));
}

TEST_F(GameScreenFeelTest, DragAndDropMovesAPieceAndPutsItBackFromAnIllegalSquare) {
    StartGame("", true, /*friendGame=*/true);
    // Held over e5: the pawn follows the pointer; dropped there it goes back.
    app->InjectMove(SquareCenter("e2"));
    // The press, the move and the release are injected one at a time, with a step after each,
    // because the piece has to be looked at while it is still held. Drag does the whole gesture in
    // one call.
    app->InjectPress(SquareCenter("e2"));
    app->Step();
    app->InjectMove(SquareCenter("e5"));
    app->Step();
    // The pawn's centre must be within one unit of the pointer, here at the centre of e5.
    EXPECT_LT((bot->Find(PieceName("e2"))->CanvasRect().Center() - SquareCenter("e5")).Length(),
              1.0f);
    app->InjectRelease(SquareCenter("e5"));
    app->Step();
    // Both the piece's square and its drawn place are checked: a pawn could belong to e2 again and
    // still be drawn over e5.
    EXPECT_EQ(PieceOn("e2"), "Pawn W");
    EXPECT_LT((bot->Find(PieceName("e2"))->CanvasRect().Center() - SquareCenter("e2")).Length(),
              1.0f);
    // A refused drop must not leave a move in the game's record.
    EXPECT_TRUE(CentralMoves().empty());
    // To e4 it is played.
    bot->Drag(SquareCenter("e2"), SquareCenter("e4"));
    bot->Advance(0.3f);
    EXPECT_EQ(PieceOn("e4"), "Pawn W");
    EXPECT_EQ(PieceOn("e2"), "");
    EXPECT_EQ(CentralMoves().size(), 1u);
    EXPECT_EQ(Read("LogRow1 White"), "e2e4");
    // Taps still work after a drag.
    PlayMove("e7e5");
    EXPECT_EQ(PieceOn("e5"), "Pawn B");
}

TEST_F(GameScreenFeelTest, DragAndDropCastlesAndPromotesAsTapsDo) {
    // The knight and the bishop have left f1 and g1, so White may castle at once. Only the king is
    // dragged; the rook has to follow by itself.
    ResumeGame("", true, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"}, /*friendGame=*/true);
    bot->Drag(SquareCenter("e1"), SquareCenter("g1"));
    bot->Advance(0.3f);
    EXPECT_EQ(PieceOn("g1"), "King W");
    EXPECT_EQ(PieceOn("f1"), "Rook W");

    // The white pawn has captured its way to b7 and can take the rook on a8, so this drag is a
    // capture and a promotion in one.
    ResumeGame("", true, {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "e7e6"},
               /*friendGame=*/true);
    bot->Drag(SquareCenter("b7"), SquareCenter("a8"));
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown("promotion_popup"));
    // A knight is chosen because a queen would also appear if the choice were ignored and a
    // default taken.
    Tap("promotion_popup/btnKnight");
    bot->Advance(0.8f);
    EXPECT_EQ(PieceOn("a8"), "Knight W");
    EXPECT_EQ(PieceOn("b7"), "");
}

TEST_F(GameScreenFeelTest, ResigningAsksFirst) {
    // This game is against the computer, with White for the player, so it is the player's move
    // when the question opens.
    StartGame("0", true);
    Tap("btnSurrender");
    bot->Advance(0.3f);
    ASSERT_TRUE(app->popups().IsShown("resign_popup"));
    EXPECT_EQ(Read("resign_popup Title"), "Resign this game?");
    EXPECT_EQ(Read("resign_popup/btnResign"), "Resign");
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-resign-popup.png")));
    Tap("resign_popup/btnCancel");
    bot->Advance(0.3f);
    EXPECT_FALSE(app->popups().IsShown("resign_popup"));
    // The result code stays empty as long as the game has not ended; the move played below shows
    // that the board still accepts taps too.
    EXPECT_TRUE(Data().gameResultCode.empty()) << "cancel keeps the game going";
    EXPECT_TRUE(bot->IsInteractable("btnSurrender"));
    PlayMove("e2e4");
    EXPECT_EQ(PieceOn("e4"), "Pawn W");
    // Now the question is answered with yes, and the same field must hold the reason.
    Resign();
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 10.0));
    EXPECT_EQ(Read("mainText"), "Surrender");
    EXPECT_EQ(Data().gameResultCode, "Surrender");
}

TEST_F(GameScreenFeelTest, TheComputerShowsItIsThinkingAndTheNativeEnginesFigures) {
    // The player has black: the Medium computer (the native engine) opens.
    StartGame("2", /*humanWhite=*/false);
    // A single frame, so that the mark is seen before the computer has had time to move.
    bot->Frames(1);
    ASSERT_TRUE(bot->IsVisible("thinking"));
    // Only the height is compared: the mark has to be level with the upper name, the computer's,
    // as the player sits below.
    EXPECT_NEAR(bot->Find("thinking")->CanvasPosition().y,
                bot->Find("upperUsername")->CanvasPosition().y, 1.0f)
        << "on the computer's row";
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-computer-thinking.png")));
    // The computer has opened once one move is recorded; only then may the mark be gone and the
    // figures be final.
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 1; })) << Log();
    bot->Frames(1);
    EXPECT_FALSE(bot->IsVisible("thinking"));
    Tap("btnEngineDetails");
    bot->Frames(1);
    // The text must not begin with a count of 0. rfind with position 0 looks only at the
    // beginning, and gives npos when the text starts otherwise.
    EXPECT_NE(Read("nodesText").rfind("Nodes: 0", 0), 0u) << Read("nodesText");
    EXPECT_NE(Read("nodesText").find("/s)"), std::string::npos) << Read("nodesText");
    EXPECT_NE(Read("baseDepthText"), "Base Depth: 0");
    EXPECT_EQ(Read("moveText").rfind("PV: ", 0), 0u) << Read("moveText");
    // The label "PV: " has four characters and a move in coordinates at least four more, so 8
    // means that at least one move follows it.
    EXPECT_GE(Read("moveText").size(), 8u) << "a line of play";
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-native-engine-details.png")));
}

TEST_F(GameScreenFeelTest, TheRunningClockIsFramedAndALostOnTimeClockStaysReadable) {
    StartShortFriendGame(2);
    // After White's move nobody plays again, so Black's clock runs out by itself and the wait
    // below ends with the loss on time.
    PlayMove("e2e4");
    EXPECT_GT(Box("upperTimeDisplayImage")->borderWidth, 0.0f) << "black's clock runs";
    EXPECT_EQ(Box("upperTimeDisplayImage")->borderColor, platform::palette::ACCENT);
    // The frame marks the side to move, so White's clock must have lost it as soon as the move was
    // made.
    EXPECT_EQ(Box("lowerTimeDisplayImage")->borderWidth, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 20.0));
    // The result popup is closed first, so the picture shows the stopped clock uncovered.
    Tap("btnClose");
    bot->Advance(0.3f);
    EXPECT_EQ(Read("upperTimeDisplay"), "0:00");
    // The colour belongs to the text type, so the found widget is cast; the name must be that of a
    // text.
    EXPECT_EQ(static_cast<platform::Text*>(bot->Find("upperTimeDisplay"))->color,
              platform::palette::WARNING);
    EXPECT_FLOAT_EQ(bot->Opacity("upperTimeDisplay"), 1.0f) << "not dimmed once stopped";
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-lost-on-time.png")));
}

}  // namespace
// Both questions are opened in turn in one game with White to move, so the lower clock is the
// running one throughout. Every round takes its own starting value, because the clock has gone on
// for some 3 s after the round before.
TEST_F(GameScreenFeelTest, TheClockStandsStillWhileTheLeaveOrResignQuestionIsOpen) {
    struct Case {
        const char* button;
        const char* popup;
        const char* close;
    };
    const Case cases[] = {{"btnBack", "save_exit_popup", "save_exit_popup/btnClose"},
                          {"btnSurrender", "resign_popup", "resign_popup/btnCancel"}};
    StartGame("", true, /*friendGame=*/true, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        const int before = Seconds("lowerTimeDisplay");
        Tap(c.button);
        // Ten seconds with the question open, against a tolerance of none: the clock may not lose
        // even one.
        bot->Advance(10.0f);
        ASSERT_TRUE(app->popups().IsShown(c.popup));
        EXPECT_EQ(Seconds("lowerTimeDisplay"), before) << "the question took the player's time";
        Tap(c.close);
        bot->Advance(3.0f);
        EXPECT_NEAR(Seconds("lowerTimeDisplay"), before - 3, 1) << "the clock goes on afterwards";
    }
}

TEST_F(GameScreenFeelTest, TapsDuringASlideArePlayedAndACheckedKingIsMarked) {
    StartGame("", true, /*friendGame=*/true);
    // Each move is tapped while the one before it still slides.
    for (const char* move : {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5e5"}) {
        // Turned into a string so that it can be split into its two squares: "e4d5" is tapped as
        // e4, then d5.
        const std::string text = move;
        TapSquare(text.substr(0, 2));
        TapSquare(text.substr(2, 2));
        // Two frames are far less than a slide needs, so the next pair of taps meets a piece still
        // on its way.
        bot->Frames(2);
    }
    bot->Advance(0.3f);
    // Six moves were tapped and six must be recorded; a tap lost during a slide would also spoil
    // the moves after it.
    EXPECT_EQ(CentralMoves().size(), 6u);
    // The white pawn left the e-file and was captured on d5, so the queen on e5 looks straight
    // down at the king on e1, which is file 4, rank 0.
    EXPECT_EQ(BoardDifference("rnb1kbnr/ppp1pppp/8/4q3/8/2N5/PPPP1PPP/R1BQKBNR w KQkq - 3 4"), "");
    EXPECT_TRUE(bot->IsVisible("Check Marker File:4 Rank:0 ID:4")) << "the white king is in check";
    // The knight steps between queen and king, which ends the check.
    PlayMove("g1e2");
    EXPECT_FALSE(bot->IsVisible("Check Marker File:4 Rank:0 ID:4")) << "the check is over";
}

TEST_F(GameScreenFeelTest, APromotionIsPlayedAtOnceAndTheNextTapCounts) {
    ResumeGame("", true, {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "e7e6"},
               /*friendGame=*/true);
    // As in the drag test, the pawn on b7 takes the rook on a8, here by two taps.
    TapSquare("b7");
    TapSquare("a8");
    bot->Frames(2);
    ASSERT_TRUE(app->popups().IsShown("promotion_popup"));
    Tap("promotion_popup/btnQueen");
    bot->Frames(1);
    // Eight moves were resumed and the promotion is the ninth. It has to be recorded one frame
    // after the choice, not when the popup has faded out.
    EXPECT_EQ(CentralMoves().size(), 9u) << "the promotion waited";
    // Black answers while the popup still fades.
    TapSquare("b8");
    TapSquare("c6");
    bot->Advance(0.5f);
    // The knight's reply is the tenth move. Were its taps caught by the fading popup, the count
    // would stay at 9.
    EXPECT_EQ(CentralMoves().size(), 10u);
    EXPECT_EQ(PieceOn("a8"), "Queen W");
    EXPECT_EQ(PieceOn("c6"), "Knight B");
}

TEST_F(GameScreenFeelTest, APiecePickedDuringTheComputersTurnStaysPickedForItsTarget) {
    StartGame("0", true);
    PlayMove("e2e4");
    // This tap falls in the computer's turn, directly after e2e4. It may only pick the pawn, as
    // White is not to move.
    TapSquare("d2");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    // Only the target is tapped, so the move can come about only if d2 is still picked. Whatever
    // Black answered, d2d4 is legal: no black piece can reach d3 or d4, or pin the pawn, with its
    // first move.
    TapSquare("d4");
    bot->Frames(1);
    EXPECT_EQ(PieceOn("d4"), "Pawn W") << "the tap on the target was lost";
}

}  // namespace chess::testing
