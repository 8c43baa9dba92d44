// The review screen: a stored game stepped through on the watched table, with its log, the step
// buttons, the automatic playback and the evaluation bar.
#include <cstdlib>

#include "TableTestSupport.h"
#include "persistence/GameRecordPgn.h"
#include "persistence/GameSetups.h"
#include "rules/Pgn.h"
#include "table/GameReviewScene.h"
#include "table/TurnReportDisplay.h"

namespace chess::testing {
namespace {

// The fixture opens stored games in the review scene and compares what is drawn with positions
// worked out by the rules code alone. Play turns coordinate texts into stored moves, WriteMoves
// packs them for OpenReview, and FenAfter replays the same list to give the expected board. A test
// therefore passes the same texts to OpenReview and FenAfter and reads the screen through the bot.
class GameReviewTest : public TableTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the scene is registered on the app, which must exist
        // by then.
        TableTest::SetUp();
        RegisterGameReviewScene(*app);
    }

    // The stored moves of a game played from the start (coordinate texts, all legal).
    static std::vector<std::uint16_t> Play(const std::vector<std::string>& moves) {
        // Each text is looked up among the legal moves of the position reached so far, so the list
        // has to be one connected game from the start. The check is an EXPECT because an ASSERT
        // can't be used in a function that returns a value.
        std::vector<std::uint16_t> played;
        Position position;
        for (const std::string& text : moves) {
            const std::uint16_t move = Find(position, text);
            EXPECT_NE(move, 0) << "no legal move " << text;
            played.push_back(move);
            position.MakeMove(move);
        }
        return played;
    }

    // The position after the first `count` of the moves.
    static std::string FenAfter(const std::vector<std::string>& moves, size_t count) {
        // The whole list is converted even when only part of it is replayed. count must not exceed
        // the number of moves, as the index below is unchecked; 0 gives the start position.
        const std::vector<std::uint16_t> played = Play(moves);
        Position position;
        for (size_t n = 0; n < count; ++n) position.MakeMove(played[n]);
        return position.GetFEN();
    }

    // Fills in the game data by hand, as a stored game would, and opens the scene on it. The moves
    // go in as packed text, so a damaged list can be passed too. A failed ASSERT in here ends only
    // this helper, not the test that called it.
    void OpenReview(const std::string& storedMoves, const std::string& result = "1-0",
                    bool humanWhite = true) {
        ChessGameData& data = Data();
        data.loadGame = false;
        data.AiStrength = "1";
        data.isHumanWhite = humanWhite;
        data.initialTime = 600;
        data.timeIncrement = 0;
        data.moves = storedMoves;
        // Four thinking times in milliseconds, 1.5 s to 4.5 s, whatever the number of moves in the
        // game. Tests that check times must set their own.
        data.timeUsage = "1500:2500:3500:4500";
        data.gameTitle = "Guest-1";
        data.gameResult = result;
        data.gameResultCode = "Checkmate";
        ASSERT_TRUE(app->LoadScene("GameReviewScene"));
        app->Step();
        ASSERT_EQ(app->CurrentSceneName(), "GameReviewScene");
    }

    // For legal games given as coordinate texts. Illegal moves can't come this way, because Play
    // looks each one up; they need the packed overload above.
    void OpenReview(const std::vector<std::string>& moves, const std::string& result = "1-0") {
        OpenReview(WriteMoves(Play(moves)), result);
    }

    // The score the bar writes on the side that leads, signed from White's view.
    double ShownScore() {
        // Whichever of the two texts is visible tells who leads: "2.5" in the upper one gives
        // -2.5, in the lower one 2.5. A mate text, which starts with M, and an empty text count as
        // 100 for that side, so a wait for a level score doesn't end on a bar that has no figure
        // yet.
        const bool upper = bot->IsVisible("upperEvalText");
        const std::string text = Read(upper ? "upperEvalText" : "lowerEvalText");
        if (text.empty() || text[0] == 'M') return upper ? -100.0 : 100.0;
        const double value = std::atof(text.c_str());
        return upper ? -value : value;
    }
};

// A game ended by a move keeps that move's time: after a restart, the review shows every move's
// time in its own colour's column and the export puts each clock after the right move.
TEST_F(GameReviewTest, AGameMatedOnTheBoardKeepsEveryMovesTimeThroughARestart) {
    // Five minutes a side, which is where the 300000 ms further down come from.
    StartGame("", true, /*friendGame=*/true, 5);
    // Seconds of thought before each move; the taps of a move add a further 0.3 s to the next.
    const std::vector<std::pair<std::string, float>> game = {
        {"f2f3", 1.0f}, {"e7e5", 3.0f}, {"g2g4", 5.0f}, {"d8h4", 7.0f}};
    for (const auto& [move, seconds] : game) {
        bot->Advance(seconds);
        PlayMove(move);
    }
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 10.0));

    // The restarted app knows nothing of the scene that SetUp registered, so it is registered
    // again before the review is opened.
    RestartApp();
    RegisterGameReviewScene(*app);
    PlayerDbReader reader;
    reader.OpenDB();
    const auto archive = reader.ReadGameRecords(1);
    reader.CloseDB();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].gameResult, "0-1:Checkmate");
    const std::vector<std::int32_t> times = ReadTimeUsage(archive[0].timeUsage);
    // The sizes must agree before the loops below use one index for both lists.
    ASSERT_EQ(times.size(), game.size()) << archive[0].timeUsage;
    for (size_t n = 0; n < game.size(); ++n) {
        // The time stored may exceed the thought by the taps of the previous move and a few
        // frames, but not fall short of it. The second move, with 3 s of thought, must lie between
        // 3000 and 3600 ms.
        EXPECT_GE(times[n], game[n].second * 1000.0f) << "move " << n;
        EXPECT_LE(times[n], game[n].second * 1000.0f + 600.0f) << "move " << n;
    }

    const ChessGameData review = ArchivedGameReviewSetup(archive[0]);
    std::string pgn = GameDataToPgn(review, "W", "B", {});
    // Imported again, every move has its time back (the clocks keep whole seconds).
    const PgnImport imported = GameRecordFromPgn(pgn, 1);
    // The record is optional: it has to be there before it is read, and the import's error is
    // printed if it is not.
    ASSERT_TRUE(imported.record) << imported.error;
    EXPECT_EQ(imported.record->gameResult, "0-1:Checkmate");
    const std::vector<std::int32_t> back = ReadTimeUsage(imported.record->timeUsage);
    ASSERT_EQ(back.size(), times.size()) << imported.record->timeUsage;
    for (size_t n = 0; n < times.size(); ++n) EXPECT_NEAR(back[n], times[n], 1000) << n;
    // The milliseconds left to White and to Black. Even indexes are White's moves, so n % 2 picks
    // the clock. After a first move of about 1 s White has about 299000 left, and the third
    // half-move is taken from that, not from Black's clock.
    std::int64_t left[2] = {300000, 300000};
    for (size_t n = 0; n < times.size(); ++n) {
        left[n % 2] -= times[n];
        const std::string clock = PgnClockComment(left[n % 2]);
        const size_t at = pgn.find(clock);
        ASSERT_NE(at, std::string::npos) << clock << " for move " << n << "\n" << pgn;
        // The text is cut behind each clock found, so the next one is searched for only in what
        // follows. This proves the order of the clocks as well as their presence. It also uses up
        // the text, which is why the import comes earlier.
        pgn = pgn.substr(at + clock.size());
    }

    // The scene is loaded directly because OpenReview would replace the archived times with its
    // own fixed ones.
    Data() = review;
    ASSERT_TRUE(app->LoadScene("GameReviewScene"));
    app->Step();
    // The cells are listed in playing order, so that index n is both the half-move and its cell: n
    // = 2 is White's second move, in row 2.
    const char* cells[] = {"LogRow1 WhiteTime", "LogRow1 BlackTime", "LogRow2 WhiteTime",
                           "LogRow2 BlackTime"};
    for (size_t n = 0; n < times.size(); ++n)
        EXPECT_EQ(Read(cells[n]), TurnReportDisplay::FormatTime(static_cast<float>(times[n])));
}

// An odd number of half-moves leaves Black's cell in the last row free, the one place where a
// result could be taken for a move.
TEST_F(GameReviewTest, AGameOfThreeHalfMovesLogsTwoRowsThenTheResult) {
    OpenReview({"e2e4", "e7e5", "g1f3"});
    EXPECT_EQ(Read("LogRow1 Turn"), "1.");
    EXPECT_EQ(Read("LogRow1 White"), "e2e4");
    EXPECT_EQ(Read("LogRow1 Black"), "e7e5");
    EXPECT_EQ(Read("LogRow2 Turn"), "2.");
    EXPECT_EQ(Read("LogRow2 White"), "Ng1f3");
    // The result takes no move's place: Black's column stays empty.
    EXPECT_EQ(Read("LogRow2 Black"), "");
    EXPECT_EQ(Read("LogResult"), "1-0");
    EXPECT_EQ(bot->Find("LogRow3"), nullptr);
    // A replay neither plays nor ends a game: no extra result row, the board at the start.
    bot->Advance(1.0f);
    EXPECT_EQ(bot->Find("LogRow3"), nullptr);
    // BoardDifference gives an empty text when the pieces drawn match the FEN.
    EXPECT_EQ(BoardDifference(Position::START_FEN), "");
    EXPECT_EQ(Read("movePointerText"), "Move 0 of 3");
    EXPECT_FALSE(bot->IsVisible("lowerTimeDisplay")) << "a replay has no clock";
}

TEST_F(GameReviewTest, StepButtonsWalkTheGameAndStopAtBothEnds) {
    const std::vector<std::string> moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4"};
    OpenReview(moves);
    // A step back at the start must leave the pointer at 0, just as a step forward after the last
    // move must leave it at 5 below.
    Tap("btnPrev");
    EXPECT_EQ(Read("movePointerText"), "Move 0 of 5");
    Tap("btnNext");
    // The half second lets the piece arrive before the board is compared.
    bot->Advance(0.5f);
    EXPECT_EQ(BoardDifference(FenAfter(moves, 1)), "");
    Tap("btnLast");
    bot->Advance(0.5f);
    EXPECT_EQ(Read("movePointerText"), "Move 5 of 5");
    EXPECT_EQ(BoardDifference(FenAfter(moves, 5)), "");
    Tap("btnNext");
    bot->Advance(0.5f);
    EXPECT_EQ(Read("movePointerText"), "Move 5 of 5");
    Tap("btnFirst");
    bot->Advance(0.5f);
    EXPECT_EQ(Read("movePointerText"), "Move 0 of 5");
    EXPECT_EQ(BoardDifference(Position::START_FEN), "");
    Tap("btnCopyFen");
    EXPECT_EQ(app->device.ClipboardText(), Position::START_FEN);
    // No time passes between these two taps beyond what they take themselves, so the step back has
    // to work on a board that may still be moving. It ends on position 4 of 5.
    Tap("btnLast");
    Tap("btnPrev");
    bot->Advance(0.5f);
    EXPECT_EQ(BoardDifference(FenAfter(moves, 4)), "");
    // The game up to the move shown, as standard PGN; not over there, so "*".
    Tap("btnCopyPgn");
    const PgnReadResult read = ReadPgn(app->device.ClipboardText());
    ASSERT_TRUE(read.game) << read.error << app->device.ClipboardText();
    const std::vector<std::uint16_t> played = Play(moves);
    // Only the first four of the five moves may be in the export, since the fifth has been stepped
    // back.
    EXPECT_EQ(read.game->moves, std::vector<std::uint16_t>(played.begin(), played.begin() + 4));
    EXPECT_EQ(read.game->result, "*");
}

TEST_F(GameReviewTest, EachStepHighlightsTheShownMoveAndMarksACheck) {
    OpenReview({"f2f3", "e7e5", "g2g4", "d8h4"}, "0-1");
    auto colour = [&](const std::string& square) { return bot->Find(QuadName(square))->color; };
    // The plain colours are taken at move 0, before any move is highlighted, and serve as the
    // reference for every step below.
    const platform::Color plainD8 = colour("d8");
    const platform::Color plainG2 = colour("g2");
    // File and rank count from 0, so file 4 and rank 0 is e1, the white king's square, and the ID
    // is 0 * 8 + 4. The queen on h4 gives the check.
    const std::string checkMarker = "Check Marker File:4 Rank:0 ID:4";
    Tap("btnLast");
    bot->Advance(0.5f);
    EXPECT_NE(colour("d8"), plainD8);
    EXPECT_NE(colour("h4"), colour("g5")) << "h4 and g5 are of one colour unless h4 is lit";
    EXPECT_TRUE(bot->IsVisible(checkMarker));
    // One step back the last move is g2g4: its squares must light up, while d8 and the check
    // marker go back to normal.
    Tap("btnPrev");
    bot->Advance(0.5f);
    EXPECT_EQ(colour("d8"), plainD8);
    EXPECT_NE(colour("g2"), plainG2);
    EXPECT_FALSE(bot->IsVisible(checkMarker));
    Tap("btnFirst");
    bot->Advance(0.5f);
    EXPECT_EQ(colour("g2"), plainG2);
}

// White castles short on half-move 7 and Black long on half-move 14, so one game covers both sides
// of the board and both colours.
TEST_F(GameReviewTest, CastlingSteppedBackAndForthIsDrawnOnTheSameSide) {
    const std::vector<std::string> moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1",
                                            "d7d6", "d2d3", "c8e6", "b1c3", "d8d7", "c1e3", "e8c8"};
    OpenReview(moves);
    Tap("btnLast");
    bot->Advance(0.5f);
    EXPECT_EQ(PieceOn("c8"), "King B");
    EXPECT_EQ(PieceOn("d8"), "Rook B");
    // Undoing a castling has to bring the rook back to its corner along with the king.
    Tap("btnPrev");
    bot->Advance(0.5f);
    EXPECT_EQ(PieceOn("e8"), "King B");
    EXPECT_EQ(PieceOn("a8"), "Rook B");
    Tap("btnNext");
    bot->Advance(0.5f);
    EXPECT_EQ(BoardDifference(FenAfter(moves, 14)), "");
    // Eight steps back from 14 leave 6 moves on the board, the position just before White castles;
    // the next step plays it again.
    for (int i = 0; i < 8; ++i) Tap("btnPrev");
    bot->Advance(0.5f);
    EXPECT_EQ(PieceOn("e1"), "King W");
    Tap("btnNext");
    bot->Advance(0.5f);
    EXPECT_EQ(PieceOn("g1"), "King W");
    EXPECT_EQ(PieceOn("f1"), "Rook W");
    EXPECT_EQ(BoardDifference(FenAfter(moves, 7)), "");
}

TEST_F(GameReviewTest, AutoPlayStepsOncePerSecondAndStopsAfterTheLastMove) {
    const std::vector<std::string> moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4",
                                            "f8c5", "c2c3", "g8f6", "d2d4", "e5d4"};
    OpenReview(moves);
    Tap("toggleAuto");
    EXPECT_EQ(Read("movePointerText"), "Move 1 of 10") << "the first step comes at once";
    // Slightly more than one second, so that exactly one further step falls due.
    bot->Advance(1.05f);
    EXPECT_EQ(Read("movePointerText"), "Move 2 of 10");
    // Eight moves remain, which takes about 8 s. The rest of the 12 s runs past the end and shows
    // that playback stays on the last move.
    bot->Advance(12.0f);
    EXPECT_EQ(Read("movePointerText"), "Move 10 of 10");
    EXPECT_EQ(BoardDifference(FenAfter(moves, 10)), "");
    EXPECT_EQ(Read("toggleAuto"), "on") << "the end does not switch the toggle off";

    // A step button stops the playback and the toggle.
    Tap("btnFirst");
    // btnFirst has switched the toggle off, so this tap switches it on again: move 1 comes at once
    // and move 2 a second later.
    Tap("toggleAuto");
    bot->Advance(1.05f);
    EXPECT_EQ(Read("movePointerText"), "Move 2 of 10");
    Tap("btnPrev");
    EXPECT_EQ(Read("toggleAuto"), "off");
    // The step back went from move 2 to move 1. Three seconds without a change show that no step
    // was still waiting.
    bot->Advance(3.0f);
    EXPECT_EQ(Read("movePointerText"), "Move 1 of 10");
}

TEST_F(GameReviewTest, TheEvaluationBarFollowsTheShownPosition) {
    // After 2...Qg5 White simply takes the queen.
    OpenReview({"e2e4", "e7e5", "d1h5", "d8g5"});
    // The search reports some time after the scene opens. The bare label means no move has been
    // recommended yet, so the wait asks for both a near-level score and a move before the bar's
    // length is taken as the reference.
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::abs(ShownScore()) < 1.5 && Read("bestMoveText") != "Recommender Move: ";
        },
        20.0));
    const float whiteLengthAtStart = bot->Find("lowerBar")->size.y;
    Tap("btnLast");
    ASSERT_TRUE(RunUntil([&] { return ShownScore() > 5.0; }, 20.0)) << ShownScore();
    // The bar gets a wait of its own, as it need not have its full length at the moment the text
    // changes.
    ASSERT_TRUE(RunUntil(
        [&] { return bot->Find("lowerBar")->size.y > whiteLengthAtStart + 200.0f; }, 20.0));
    EXPECT_EQ(Read("bestMoveText"), "Recommender Move: Qh5xg5");
    Tap("btnPrev");
    ASSERT_TRUE(RunUntil([&] { return ShownScore() < 3.0; }, 20.0)) << ShownScore();
}

TEST_F(GameReviewTest, TheEngineDetailsTabFollowsTheEvaluationSearch) {
    OpenReview({"e2e4", "e7e5", "d1h5", "d8g5"});
    Tap("btnEngineDetails");
    // rfind with position 0 tests only the beginning of the text. A count of 0 is refused, so the
    // wait ends only when a search has reported nodes.
    auto searched = [&] {
        const std::string nodes = Read("nodesText");
        return nodes.rfind("Nodes: ", 0) == 0 && nodes != "Nodes: 0";
    };
    ASSERT_TRUE(RunUntil(searched, 20.0)) << Read("nodesText");
    EXPECT_EQ(Read("maxDepthText").rfind("Max Depth: ", 0), 0u);
}

TEST_F(GameReviewTest, ADamagedMoveListReplaysUpToItsFirstIllegalMove) {
    std::vector<std::uint16_t> played = Play({"e2e4", "e7e5", "g1f3"});
    // The fourth move repeats White's first: not legal for Black there. The rest is legal again
    // on its own but must not be shown either.
    played.push_back(played[0]);
    // a2a3 is looked up on a fresh board, because Play could not go on from the illegal fourth
    // move. As the fifth half-move it is White's turn again, so only the stop at move 4 keeps it
    // off the board.
    played.push_back(Play({"a2a3"})[0]);
    OpenReview(WriteMoves(played));
    EXPECT_EQ(Read("LogRow2 White"), "Ng1f3");
    EXPECT_EQ(Read("LogResult"), "1-0");
    Tap("btnLast");
    bot->Advance(0.5f);
    // The total says 3, not 5: the moves after the break are not counted either.
    EXPECT_EQ(Read("movePointerText"), "Move 3 of 3");
    EXPECT_EQ(BoardDifference(FenAfter({"e2e4", "e7e5", "g1f3"}, 3)), "");
    // The log counts moves from 1, so the entry at index 3 is reported as move 4.
    EXPECT_NE(Log().find("Replay: move 4"), std::string::npos) << Log();
}

TEST_F(GameReviewTest, BackGoesToTheArchiveList) {
    // An empty scene under the archive list's name is enough to show where the button leads.
    app->RegisterScene("ReviewGameScene", [] { return std::make_unique<StandInScene>(); });
    // The vector is spelled out because a single text in braces would fit the std::string overload
    // just as well and the call would be ambiguous.
    OpenReview(std::vector<std::string>{"e2e4"});
    Tap("btnBack");
    bot->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), "ReviewGameScene");
}

// The same steps as in the test before, but with no scene registered under the name the button
// asks for.
TEST_F(GameReviewTest, BackToAMissingScreenSaysSoAndStays) {
    OpenReview(std::vector<std::string>{"e2e4"});
    Tap("btnBack");
    bot->Advance(1.5f);
    EXPECT_EQ(app->CurrentSceneName(), "GameReviewScene");
    EXPECT_EQ(app->popups().ToastText(), "This screen is not available yet.");
}

TEST_F(GameReviewTest, TheReviewButtonOfAFinishedGameOpensIt) {
    // The game is finished on the real table instead of being filled in by OpenReview, so the
    // review has to work with what the game's end leaves behind. Only the mating move is played
    // here.
    ResumeGame("", true, {"f2f3", "e7e5", "g2g4"}, /*friendGame=*/true);
    PlayMove("d8h4");
    ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 30.0));
    bot->Advance(0.5f);
    Tap("btnReviewGame");
    bot->Advance(1.5f);
    ASSERT_EQ(app->CurrentSceneName(), "GameReviewScene");
    EXPECT_EQ(Read("LogRow2 Black"), "Qd8h4#");
    EXPECT_EQ(bot->Find("LogRow3"), nullptr);
    EXPECT_EQ(Read("LogResult"), "0-1");
    Tap("btnLast");
    bot->Advance(0.5f);
    EXPECT_EQ(BoardDifference(FenAfter({"f2f3", "e7e5", "g2g4", "d8h4"}, 4)), "");
}

TEST_F(GameReviewTest, ScreenshotMidGame) {
    OpenReview({"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3", "a7a6",
                "c1e3", "e7e5"},
               "1/2-1/2");
    // Seven of the twelve half-moves, ending with f3d4, so the log has moves both before and after
    // the one shown.
    for (int i = 0; i < 7; ++i) Tap("btnNext");
    // The wait is in real time so that the evaluation search can report before the picture is
    // taken.
    bot->AdvanceInRealTime(2.0f);
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("review-mid-game.png")));
}

}  // namespace
}  // namespace chess::testing
