// The game screen's actions and endings: undo, hint, surrender, mate, draws, flag fall, save and
// resume, play again.
#include <dlfcn.h>

#include "TableTestSupport.h"
#include "opponent/ChessAiTestSupport.h"
#include "persistence/GameRecordPgn.h"
#include "persistence/GameSetups.h"
#include "rules/Pgn.h"

namespace chess::testing {
namespace {

// Plays whole games on the game screen through taps and simulated time, then compares what the
// screen shows, what the carried ChessGameData holds and what the player database has stored. A
// test opens a game with StartGame or ResumeGame, moves with PlayMove, and waits with RunUntil or
// WaitForResult wherever the computer or a scene change has to finish first. The database helpers
// open and close a fresh reader or writer on each call, so they see what the screen has stored by
// then. The gem counts expected here start from 100.
class GameFlowTest : public TableTest {
protected:
    // Plants a stored game for player 1, so that a test can tell whether its slot was later
    // deleted, written over or left alone. Only the title varies. The moves are empty and the row
    // says it is a game against the computer even under "Guest-2", so a real save shows up as a
    // change in those fields.
    void AddSavedGame(const std::string& title) {
        PlayerDb::SavedGameRecord record;
        record.playerID = 1;
        record.gameTitle = title;
        record.moves.clear();
        // Built as a string: assigning the literal trips a false -Wrestrict of GCC 12 here.
        record.AIStrength = std::string("2");
        record.isHumanWhite = "True";
        record.isHumanVsHuman = "False";
        record.timeControll = "600+0";
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToSavedGames(record);
        writer.CloseDB();
    }
    std::vector<PlayerDb::SavedGameRecord> SavedGames() {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadSavedGames(1);
        reader.CloseDB();
        return rows;
    }
    // Finished games of player 1. Tests that archive more than once take back() as the newest row,
    // so they rely on the rows coming in the order they were stored.
    std::vector<PlayerDb::GameRecord> Archive() {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadGameRecords(1);
        reader.CloseDB();
        return rows;
    }
    bool HasSavedGame(const std::string& title) {
        for (const auto& row : SavedGames()) {
            if (row.gameTitle == title) return true;
        }
        return false;
    }
    int Gems() { return GemsManager::Instance().Gems; }
    // Waits for the popup and not for the result in the carried data, because the tests go on to
    // read the popup's texts. The limit is generous since the ending may depend on an engine
    // search or on a clock running out.
    bool WaitForResult() {
        return RunUntil([&] { return app->popups().IsShown("result_popup"); }, 60.0);
    }
    std::string ToastText() { return Read("toast_popup Body"); }
};

TEST_F(GameFlowTest, UndoAgainstTheComputerTakesBackBothMovesForTenGems) {
    StartGame("4", true);
    EXPECT_FALSE(bot->IsInteractable("btnUndo")) << "nothing to take back yet";
    PlayMove("e2e4");
    // Two plies mean the computer has answered and it is the player's turn again, which undo
    // requires.
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->IsInteractable("btnUndo"));
    Tap("btnUndo");
    bot->Advance(0.1f);
    EXPECT_EQ(BoardDifference(Position::START_FEN), "");
    EXPECT_EQ(CentralFen(), Position::START_FEN);
    EXPECT_EQ(bot->Find("StripEntry1"), nullptr);
    EXPECT_EQ(bot->Find("LogRow1"), nullptr);
    // The price is per undo, not per move: two plies come off the board for 10 gems, 100 - 10 =
    // 90, and the counter of take-backs rises by one.
    EXPECT_EQ(Gems(), 90);
    EXPECT_EQ(Data().unmakesMade, 1);
    // The game goes on from the start.
    PlayMove("d2d4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    // The new first move must appear in entry 1 again, so the strip's numbering has to go back
    // together with the board.
    EXPECT_EQ(Read("StripEntry1 White Text"), "d2d4");
}

TEST_F(GameFlowTest, UndoIsRefusedWithoutGemsAndOffTurn) {
    StartGame("4", true);
    PlayMove("e2e4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    bot->Advance(0.3f);
    PlayMove("d2d4");  // the computer is to move now
    // Tapped with no wait after the move, while the computer still owes its answer. The refusal
    // must come before any payment, so the gems stay at 100.
    Tap("btnUndo");
    EXPECT_TRUE(app->popups().IsShown("toast_popup"));
    EXPECT_EQ(ToastText(), "You can only use the undo action on your own turn.");
    EXPECT_EQ(Gems(), 100);
    Tap("toast_popup OK");
    // The refused undo must not disturb the search in progress: the computer's answer still
    // arrives as the fourth ply.
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 4; })) << Log();
    bot->Advance(0.5f);

    // A negative gift takes gems away: 9 - 100 = -91 leaves 9, one short of the price of 10. The
    // turn is now right, so the lack of gems is the one reason left to refuse.
    GemsManager::Instance().GiveGems(9 - Gems());
    const std::string fen = CentralFen();
    Tap("btnUndo");
    EXPECT_TRUE(app->popups().IsShown("more_gems_popup"));
    EXPECT_EQ(CentralFen(), fen);
    EXPECT_EQ(Gems(), 9);
}

// Each ply belongs to a person here, so one undo removes black's e7e5 alone and white's e4 stays.
// The price is the same 10 gems as for two plies against the computer.
TEST_F(GameFlowTest, UndoInAFriendGameTakesBackOneMove) {
    StartGame("", true, /*friendGame=*/true);
    PlayMove("e2e4");
    PlayMove("e7e5");
    Tap("btnUndo");
    bot->Advance(0.1f);
    EXPECT_EQ(PieceOn("e7"), "Pawn B");
    EXPECT_EQ(PieceOn("e4"), "Pawn W");
    EXPECT_EQ(Gems(), 90);
    // The strip shows white's move alone, highlighted; black's next move completes the entry.
    EXPECT_EQ(Read("StripEntry1 White Text"), "e2e4");
    EXPECT_EQ(Read("StripEntry1 Black Text"), "");
    EXPECT_EQ(Read("LogRow1 Black"), "");
    PlayMove("c7c5");
    EXPECT_EQ(Read("StripEntry1 Black Text"), "c7c5");
    EXPECT_EQ(Read("LogRow1 Black"), "c7c5");
    // The reply c7c5 has to fill the half-empty entry 1. An entry 2 would mean the undo had left
    // the move counter one step ahead.
    EXPECT_EQ(bot->Find("StripEntry2"), nullptr);
}

// The log's rows alternate by their place in this screen's log: a row made again after a take-back
// has the shade of its place, and a new screen's log starts dark.
TEST_F(GameFlowTest, LogRowsAlternateByTheirPlace) {
    // A cast of a null pointer gives null, so a row that is missing yields a default colour and a
    // failed comparison instead of a crash.
    const auto shade = [&](const std::string& row) {
        const auto* quad = dynamic_cast<const platform::Quad*>(bot->Find(row));
        return quad == nullptr ? platform::Color() : quad->color;
    };
    platform::Color firstOfFirstScreen;
    // The second round opens a new screen in the same process. It would start with the wrong shade
    // if the alternation were counted across screens and not from each log's own first row.
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(screen);
        Data() = ChessGameData{};
        StartGame("", true, /*friendGame=*/true);
        PlayMove("e2e4");
        PlayMove("e7e5");
        PlayMove("g1f3");
        const platform::Color first = shade("LogRow1");
        const platform::Color second = shade("LogRow2");
        EXPECT_NE(first, second);
        // Takes back g1f3, the only move in row 2, so the whole row must go. Playing it again then
        // makes a new row in the same place.
        Tap("btnUndo");
        bot->Advance(0.3f);
        ASSERT_EQ(bot->Find("LogRow2"), nullptr);
        PlayMove("g1f3");
        EXPECT_EQ(shade("LogRow2"), second);
        EXPECT_EQ(shade("LogRow1"), first);
        // The first round has nothing to compare with yet; it only leaves its shade for the
        // second.
        if (screen == 1) {
            EXPECT_EQ(first, firstOfFirstScreen);
        }
        firstOfFirstScreen = first;
    }
}

TEST_F(GameFlowTest, HintDrawsTheNativeEnginesMoveAsAnArrow) {
    StartGame("4", true);
    EXPECT_FALSE(bot->IsVisible("Arrow"));
    Tap("btnHint");
    // A hint costs 20 gems, taken at the tap and not when the answer arrives: 100 - 20 = 80. The
    // button is off while the search runs, so a second tap cannot pay again.
    EXPECT_EQ(Gems(), 80);
    EXPECT_TRUE(bot->IsVisible("thinking"));
    EXPECT_FALSE(bot->IsInteractable("btnHint"));
    ASSERT_TRUE(RunUntil([&] { return bot->IsVisible("Arrow"); })) << Log();
    // The arrow can appear before the thinking sign has been updated, so one more frame runs
    // before the sign is checked.
    bot->Frames(1);
    EXPECT_FALSE(bot->IsVisible("thinking"));
    // A move played hides the arrow.
    PlayMove("e2e4");
    EXPECT_FALSE(bot->IsVisible("Arrow"));
    // The hint is refused while the computer is to move.
    Tap("btnHint");
    EXPECT_EQ(ToastText(), "You can only use the hint action on your own turn.");
    EXPECT_EQ(Gems(), 80);
}

// A paid hint is the full-strength move whatever the game's level; the game's level is back after
// it. The engine's random choices are seeded, so a weaker search would give its own move.
TEST_F(GameFlowTest, AHintAgainstMediumIsTheFullStrengthMove) {
    // Cuts out the second word. In "bestmove e2e4 ponder ..." the first space is at 8, so start is
    // 9, the next space is at 13 and the length is 4. With no ponder part the second find gives
    // npos, and substr cuts the huge length down to the end of the text.
    const auto moveOf = [](const std::string& result) {  // "bestmove e2e4 ponder ..."
        const size_t start = result.find(' ') + 1;
        return result.substr(start, result.find(' ', start) - start);
    };
    const std::vector<std::string> opening = {"e2e4", "d7d5"};
    Position position;
    // Each move is looked up in the position reached so far, so the order matters: d7d5 can be
    // found only after e2e4 has been made.
    for (const std::string& move : opening) position.MakeMove(Find(position, move));
    const std::string fen = position.GetFEN();

    // The full-strength move, from a fresh engine.
    ChessAiPlugin plugin;
    plugin.NewGame("10", "19");
    ResultCollector reference;
    // Subscribed before the search starts, so its result cannot arrive unheard.
    reference.Subscribe(plugin);
    plugin.SetPosition(fen);
    plugin.GoDepth("12");
    ASSERT_TRUE(reference.WaitForCount(1));
    const std::string best = moveOf(reference.Results()[0]);

    // A Medium screen: the engine plays at level 0.
    ResumeGame("2", true, opening);
    ChessAiPlugin& bridge = AppChessAiPlugin(*app);
    ASSERT_EQ(bridge.SkillLevelSent(), "0");
    // Reaches the engine library by its own entry point to send an option. Loading a library that
    // is already loaded gives the same instance, with its global state shared, so the seed applies
    // to the engine the game screen uses from that path.
    void* library = dlopen(BinFolderFile("libandroid-ai.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    const auto command = reinterpret_cast<void (*)(const char*)>(dlsym(library, "tl_cmd"));
    ASSERT_NE(command, nullptr);
    command("setoption name Random Seed value 5");

    ResultCollector hint;
    // Subscribed after the screen has opened and before the tap, so the last result collected is
    // the hint's.
    hint.Subscribe(bridge);
    Tap("btnHint");
    ASSERT_TRUE(RunUntil([&] { return bot->IsVisible("Arrow"); })) << Log();
    ASSERT_FALSE(hint.Results().empty());
    EXPECT_EQ(moveOf(hint.Results().back()), best);
    // The hint raises the strength for its own search only. If the level were not put back, the
    // computer would play its next moves at full strength in a Medium game.
    EXPECT_EQ(bridge.SkillLevelSent(), "0") << "the game's level after the hint";
}

// A surrendered game is finished like one decided on the board: archived, its slot deleted. Against
// the computer the player gives up; between two players the side to move does.
TEST_F(GameFlowTest, SurrenderArchivesTheGameAndDeletesItsResumeSlot) {
    // One ending to try. The slot is "Guest-1" for a game against the computer and "Guest-2" for
    // one between two players, and the row is the stored form of the result, score and reason
    // joined by a colon.
    struct Case {
        bool humanWhite;
        bool friendGame;
        std::vector<std::string> moves;  // played by taps before resigning
        const char* slot;
        const char* winner;
        const char* row;
    };
    // In the first case the player has black, so giving up makes White the winner. In the second,
    // two plies leave White to move, so White resigns and the row is 0-1. In the third, one ply
    // leaves Black to move and the row is 1-0.
    const Case cases[] = {
        {false, false, {}, "Guest-1", "White Won", "1-0:Surrender"},
        {true, true, {"e2e4", "e7e5"}, "Guest-2", "Black Won", "0-1:Surrender"},
        {true, true, {"e2e4"}, "Guest-2", "White Won", "1-0:Surrender"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " after " + std::to_string(c.moves.size()) + " moves");
        Data() = ChessGameData{};
        AddSavedGame(c.slot);
        // The cases share one database, so each counts the rows left by the earlier ones and
        // expects exactly one more.
        const size_t archived = Archive().size();
        StartGame("4", c.humanWhite, c.friendGame);
        for (const std::string& move : c.moves) PlayMove(move);
        // Against the computer it opens as white.
        ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() >= 1; })) << Log();
        // Taken just before resigning, because the surrender itself must not add a ply to the
        // archived moves.
        const size_t plies = CentralMoves().size();
        Resign();
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(Read("mainText"), "Surrender");
        EXPECT_EQ(Read("subText"), c.winner);
        EXPECT_FALSE(bot->IsVisible("rewardRow"));
        EXPECT_EQ(Data().gameResultCode, "Surrender");
        const auto archive = Archive();
        ASSERT_EQ(archive.size(), archived + 1);
        EXPECT_EQ(archive.back().gameResult, c.row);
        EXPECT_EQ(archive.back().gameTitle, c.slot);
        EXPECT_EQ(ReadMoves(archive.back().moves).size(), plies);
        // Splits "1-0:Surrender" so that only the score "1-0" is looked for in the PGN Result tag.
        // The stored row has to survive the way through the review setup into an export.
        const std::string result = ReadGameResult(c.row).gameResult;
        EXPECT_NE(GameDataToPgn(ArchivedGameReviewSetup(archive.back()), "W", "B", {})
                      .find("[Result \"" + result + "\"]"),
                  std::string::npos);
        EXPECT_FALSE(HasSavedGame(c.slot)) << "a surrendered game cannot be resumed";
        EXPECT_EQ(Gems(), 100);
        EXPECT_TRUE(bot->IsInteractable("btnReview"));
        EXPECT_FALSE(bot->IsVisible("btnUndo"));
        EXPECT_FALSE(bot->IsInteractable("btnSurrender"));
    }
}

TEST_F(GameFlowTest, ThePlayerMatesTheComputerAndEarnsTheReward) {
    AddSavedGame("Guest-1");
    // Six plies are restored and the mating move is tapped: the queen takes on f7, covered by the
    // bishop on c4. The archive must then hold 7 plies, so the restored moves are archived along
    // with the played one.
    ResumeGame("2", true, {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6"});
    EXPECT_EQ(Read("LogRow3 Black"), "Ng8f6");
    PlayMove("h5f7");
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Read("mainText"), "White Won");
    EXPECT_EQ(Read("subText"), "Checkmate");
    EXPECT_TRUE(bot->IsVisible("rewardRow"));
    EXPECT_EQ(Read("rewardText"), "6");
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-result-popup.png")));
    // The 6 shown in the popup is really paid: 100 + 6 = 106.
    EXPECT_EQ(Gems(), 106);
    EXPECT_EQ(Data().gameResult, "1-0");
    EXPECT_EQ(Data().gameResultCode, "Checkmate");
    const auto archive = Archive();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].gameResult, "1-0:Checkmate");
    EXPECT_EQ(ReadMoves(archive[0].moves).size(), 7u);
    EXPECT_FALSE(HasSavedGame("Guest-1"));
    // The result follows the last move on a line of its own; the board takes no more taps.
    EXPECT_EQ(Read("LogRow4 White"), "Qh5xf7#");
    // The seventh ply is White's in row 4. The score must not fill Black's empty cell there, since
    // it would read as a move.
    EXPECT_EQ(Read("LogRow4 Black"), "");
    EXPECT_EQ(Read("LogResult"), "1-0");
    EXPECT_EQ(Read("StripResult"), "1-0");
    EXPECT_TRUE(bot->IsInteractable("btnReview"));
    Tap("btnClose");
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-mate-logged.png")));
    TapSquare("e8");
    EXPECT_FALSE(bot->IsVisible("Legal Non-Capture Sprite File:4 Rank:6 ID:52"));
}

TEST_F(GameFlowTest, TheComputerMatesThePlayerWithoutReward) {
    // After these three plies Black mates at once with the queen on h4. The screen opens with the
    // computer to move, so it must start searching without any tap from the player.
    ResumeGame("4", true, {"f2f3", "e7e5", "g2g4"});
    ASSERT_TRUE(WaitForResult()) << Log() << CentralFen();
    EXPECT_EQ(Read("mainText"), "Black Won");
    EXPECT_EQ(Read("subText"), "Checkmate");
    EXPECT_FALSE(bot->IsVisible("rewardRow"));
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Data().gameResult, "0-1");
}

// Whether the old answer is still on its way at the switch depends on timing, so the change of
// screens is tried three times. The second position has a mate in one, so a stale reply to d2d3
// played there would show up as a different last move.
TEST_F(GameFlowTest, TheAnswerOfASearchLeftBehindIsNotPlayedOnTheNextScreen) {
    for (int round = 0; round < 3; ++round) {
        // A request in flight when the screen closes...
        StartGame("4", true);
        PlayMove("d2d3");
        // ...and the next screen asks in a position where that answer would be legal too.
        ResumeGame("4", true, {"f2f3", "e7e5", "g2g4"});
        ASSERT_TRUE(WaitForResult()) << Log() << CentralFen();
        EXPECT_EQ(CentralMoves().back(), "Qd8h4#") << "round " << round;
        Data() = ChessGameData{};
    }
}

TEST_F(GameFlowTest, StalemateInAFriendGameIsADrawWithoutReward) {
    ResumeGame("", true,
               {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6",
                "c7d7", "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6"},
               /*friendGame=*/true);
    // The nineteenth ply. The queen on e6 leaves Black without a legal move while the king on g6
    // is not in check, which makes it a draw and not a mate.
    PlayMove("c8e6");
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Read("mainText"), "Draw");
    EXPECT_EQ(Read("subText"), "Stalemate");
    EXPECT_FALSE(bot->IsVisible("rewardRow"));
    EXPECT_EQ(Data().gameResult, "1/2-1/2");
    EXPECT_EQ(Data().gameResultCode, "Stalemate");
    ASSERT_EQ(Archive().size(), 1u);
    EXPECT_EQ(Archive()[0].gameResult, "1/2-1/2:Stalemate");
}

TEST_F(GameFlowTest, ThreefoldRepetitionIsADraw) {
    // The start position counts as the first occurrence and returns after ply 4 and ply 8. Seven
    // plies are restored and the eighth is tapped, so the draw is found only if the restored moves
    // also rebuild the history of positions.
    ResumeGame("", true, {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"},
               /*friendGame=*/true);
    PlayMove("f6g8");
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Read("mainText"), "Draw");
    EXPECT_EQ(Read("subText"), "Repetition");
    EXPECT_EQ(Data().gameResultCode, "Repetition");
}

// A fallen flag ends the game on time; it is archived and its slot deleted.
TEST_F(GameFlowTest, AFallenFlagWithMatingMaterialLosesOnTime) {
    struct Case {
        const char* firstMove;  // played before the flag falls, or none
        const char* winner;
        const char* result;
        const char* fallenClock;
    };
    // With no move played, White's clock at the bottom runs from the start and Black wins. After
    // e2e4 it is Black's clock at the top that runs out. For this ending the popup's main text is
    // the reason and the winner stands below, the other way round from a checkmate.
    const Case cases[] = {
        {nullptr, "Black Won", "0-1", "lowerTimeDisplay"},
        {"e2e4", "White Won", "1-0", "upperTimeDisplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        AddSavedGame("Guest-2");
        const size_t archived = Archive().size();
        Data() = ChessGameData{};
        StartShortFriendGame(2);
        EXPECT_EQ(Read("lowerTimeDisplay"), "0:02");
        if (c.firstMove != nullptr) PlayMove(c.firstMove);
        ASSERT_TRUE(WaitForResult());
        EXPECT_EQ(Read("mainText"), "On Time");
        EXPECT_EQ(Read("subText"), c.winner);
        EXPECT_EQ(Data().gameResult, c.result);
        EXPECT_EQ(Data().gameResultCode, "OutOfTime");
        EXPECT_EQ(Read(c.fallenClock), "0:00");
        const auto archive = Archive();
        ASSERT_EQ(archive.size(), archived + 1);
        EXPECT_EQ(archive.back().gameResult, std::string(c.result) + ":OutOfTime");
        EXPECT_FALSE(HasSavedGame("Guest-2")) << "a game lost on time cannot be resumed";
    }
}

TEST_F(GameFlowTest, ASavedGameReopensWithItsPositionClocksAndLog) {
    StartGame("4", true, false, 10, 2);
    PlayMove("e2e4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    bot->Advance(0.3f);
    PlayMove("d2d4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 4; })) << Log();
    bot->Advance(0.3f);
    const std::string fen = CentralFen();
    // Only the upper clock is compared later. White is to move when the game is saved, so Black's
    // clock is the one at rest on both sides of the save.
    const std::string blackClock = Read("upperTimeDisplay");
    const std::string log[4] = {Read("LogRow1 White"), Read("LogRow1 Black"), Read("LogRow2 White"),
                                Read("LogRow2 Black")};
    Tap("btnSave");
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
    EXPECT_TRUE(Data().saved);

    const auto rows = SavedGames();
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    EXPECT_EQ(row.gameTitle, "Guest-1");
    // Ten minutes and two seconds are stored in seconds, 10 * 60 = 600, as "600+2".
    // ReadTimeControl has to turn that text back below.
    EXPECT_EQ(row.timeControll, "600+2");
    EXPECT_EQ(row.isHumanWhite, "True");
    EXPECT_EQ(ReadMoves(row.moves).size(), 4u);

    // Resumed as the menus do it: the row's texts in the carried data.
    ChessGameData& data = Data();
    // Wiped first, so that the position, clocks and log can come back only through the stored row
    // and not from what the last game left in the carried data.
    data = ChessGameData{};
    data.loadGame = true;
    data.newGame = false;
    data.AiStrength = row.AIStrength;
    data.isHumanWhite = ReadFlag(row.isHumanWhite);
    data.isHumanVsHuman = ReadFlag(row.isHumanVsHuman);
    data.moves = row.moves;
    data.timeUsage = row.timeUsage;
    const TimeControl control = ReadTimeControl(row.timeControll);
    data.initialTime = control.initialTime;
    data.timeIncrement = control.timeIncrement;
    data.gameTitle = row.gameTitle;
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return !app->IsFading(); }, 10.0));
    EXPECT_EQ(CentralFen(), fen);
    EXPECT_EQ(BoardDifference(fen), "");
    EXPECT_EQ(Read("upperTimeDisplay"), blackClock);
    EXPECT_EQ(Read("LogRow1 White"), log[0]);
    EXPECT_EQ(Read("LogRow1 Black"), log[1]);
    EXPECT_EQ(Read("LogRow2 White"), log[2]);
    EXPECT_EQ(Read("LogRow2 Black"), log[3]);
    // And it goes on: the player is to move.
    PlayMove("g1f3");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 6; })) << Log();
}

TEST_F(GameFlowTest, RestoringLogsTheMovesWithTheirTurnNumbers) {
    ResumeGame("", true, {}, /*friendGame=*/true);
    EXPECT_EQ(BoardDifference(Position::START_FEN), "");
    EXPECT_EQ(bot->Find("LogRow1"), nullptr) << "an empty moves text logs nothing";
    EXPECT_EQ(bot->Find("StripEntry1"), nullptr);

    ResumeGame("", false, {"e2e4", "e7e5", "g1f3"}, /*friendGame=*/true);
    EXPECT_EQ(Read("LogRow1 Turn"), "1.");
    EXPECT_EQ(Read("LogRow1 White"), "e2e4");
    EXPECT_EQ(Read("LogRow1 Black"), "e7e5");
    EXPECT_EQ(Read("LogRow2 Turn"), "2.");
    EXPECT_EQ(Read("LogRow2 White"), "Ng1f3");
    EXPECT_EQ(Read("StripEntry2 Number"), "2.");
    EXPECT_EQ(Read("LogRow1 WhiteTime"), "1.0");
    // The side to move follows from the number of plies and not from the player's colour: three
    // plies leave Black to move, with Black also at the bottom of the board.
    EXPECT_EQ(BoardDifference("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"),
              "");
    // Saved on black's turn with black as the first player: black moves on.
    PlayMove("b8c6");
    EXPECT_EQ(Read("LogRow2 Black"), "Nb8c6");
}

// Both sides of a two-player game are the player's: either may save, by the button or on the way
// out.
TEST_F(GameFlowTest, ATwoPlayerGameIsSavedOnBlacksTurn) {
    for (const bool throughBack : {false, true}) {
        SCOPED_TRACE(throughBack ? "Save and exit" : "Save");
        Data() = ChessGameData{};
        StartGame("", true, /*friendGame=*/true);
        PlayMove("e2e4");
        if (throughBack) {
            Tap("btnBack");
            bot->Advance(0.3f);
            Tap("save_exit_popup/btnSaveAndExit");
        } else {
            Tap("btnSave");
        }
        ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0))
            << ToastText();
        bot->Advance(1.0f);
        const auto rows = SavedGames();
        // The first round's row is still in the database in the second round, so one row also
        // shows that saving through the popup writes over the slot the button filled.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(ReadMoves(rows[0].moves).size(), 1u);
    }
}

TEST_F(GameFlowTest, SavingIsRefusedOnTheComputersTurn) {
    StartGame("4", true);
    PlayMove("e2e4");
    // No wait comes before the tap, so the computer is still to move. The refusal must leave the
    // player on the screen and store nothing.
    Tap("btnSave");
    EXPECT_EQ(ToastText(), "You can only use the save action on your own turn.");
    EXPECT_EQ(app->CurrentSceneName(), "GameScene");
    EXPECT_TRUE(SavedGames().empty());
}

TEST_F(GameFlowTest, PlayAgainKeepsOpponentColoursAndTimeControl) {
    AddSavedGame("Guest-1");
    AddSavedGame("Guest-2");
    StartGame("3", /*humanWhite=*/false, false, 10, 0);
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 1; })) << Log();
    Resign();
    ASSERT_TRUE(WaitForResult());
    Tap("btnPlayAgain");
    // The player has black again, so the computer opens the new game as well, and its first move
    // in the strip shows that the new screen has begun to play.
    ASSERT_TRUE(
        RunUntil([&] { return !app->IsFading() && bot->Find("StripEntry1") != nullptr; }, 30.0))
        << Log();
    EXPECT_EQ(app->CurrentSceneName(), "GameScene");
    EXPECT_EQ(Read("upperUsername"), "Hard");
    EXPECT_EQ(Read("lowerUsername"), "You");
    EXPECT_EQ(bot->Find("lowerTimeDisplayImage")->color, platform::Color::Hex("#1e1c1a"))
        << "still black";
    EXPECT_EQ(Read("lowerTimeDisplay"), "10:00");
    EXPECT_EQ(Data().gameResultCode, "");
    // The surrender deletes the slot of the game that was played, and the new game must not store
    // one of its own merely by starting.
    EXPECT_FALSE(HasSavedGame("Guest-1"));
    EXPECT_TRUE(HasSavedGame("Guest-2")) << "the friend game's slot stays";
}

TEST_F(GameFlowTest, PausingTheAppStopsTheClock) {
    StartGame("", true, /*friendGame=*/true, 5);
    bot->Advance(3.0f);
    const std::string running = Read("lowerTimeDisplay");
    EXPECT_EQ(running, "4:57");
    app->SimulatePause(true);
    bot->Advance(10.0f);
    // The ten seconds in the background are not charged, neither now nor on return. From 4:57, two
    // more running seconds give 4:55; a clock that caught up would show 4:45.
    EXPECT_EQ(Read("lowerTimeDisplay"), running);
    app->SimulatePause(false);
    bot->Advance(2.0f);
    EXPECT_EQ(Read("lowerTimeDisplay"), "4:55");
}

TEST_F(GameFlowTest, AGamePausedInTheBackgroundResumesAfterAKillAtTheSameMoveAndClocks) {
    StartGame("", true, /*friendGame=*/true, 5);
    bot->Advance(4.0f);
    PlayMove("e2e4");
    bot->Advance(7.0f);
    PlayMove("e7e5");
    const std::string fen = CentralFen();
    const std::string clocks = Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay");
    // From five minutes each, White used 4 s and Black 7 s.
    EXPECT_EQ(clocks, "4:56 4:53");
    app->SimulatePause(true);
    // Killed in the background: nothing else runs, the next start finds the stored row.
    RestartApp();
    const auto rows = SavedGames();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gameTitle, "Guest-2");
    Data() = SavedGameSetup(rows[0]);
    OpenGameScene();
    EXPECT_EQ(CentralFen(), fen);
    EXPECT_EQ(BoardDifference(fen), "");
    EXPECT_EQ(Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay"), clocks);
}

// Paused 40 s into Black's turn: the resumed game charges those 40 s to Black, on the clock and
// in the time of the move once played. A save by the button afterwards starts the turn afresh.
TEST_F(GameFlowTest, AGamePausedMidTurnResumesWithTheTimeAlreadyUsedOnThatTurn) {
    const auto resume = [&] {
        RestartApp();
        const auto rows = SavedGames();
        // An assertion inside a lambda would leave the lambda and not the test, so this only
        // records the failure and the next line keeps rows[0] from being read when nothing is
        // stored.
        EXPECT_EQ(rows.size(), 1u);
        if (rows.empty()) return;
        Data() = SavedGameSetup(rows[0]);
        OpenGameScene();
    };
    StartGame("", true, /*friendGame=*/true, 5);
    bot->Advance(4.0f);
    PlayMove("e2e4");
    bot->Advance(40.0f);
    EXPECT_EQ(Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay"), "4:56 4:20");
    app->SimulatePause(true);
    resume();
    EXPECT_EQ(Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay"), "4:56 4:20");
    bot->Advance(2.0f);
    PlayMove("e7e5");
    // The 40 s from before the pause and 2 s after it are one turn: 5:00 - 0:42 = 4:18. The move's
    // logged time joins both parts as well, so it cannot start again from zero on the resumed
    // screen.
    EXPECT_EQ(Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay"), "4:56 4:18");
    EXPECT_EQ(Read("LogRow1 BlackTime"), "42.3");  // with the frames of the move itself

    // Paused again 40 s into White's turn, back, then saved by the button 5 s later.
    bot->Advance(40.0f);
    app->SimulatePause(true);
    app->SimulatePause(false);
    bot->Advance(5.0f);
    Tap("btnSave");
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
    // Times are stored in milliseconds, one for each finished move. There are two entries, with
    // none for White's unfinished turn, and the second is the 42.3 s shown in the log.
    const std::vector<std::int32_t> times = ReadTimeUsage(SavedGames().at(0).timeUsage);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1], 42300, 100);
    resume();
    // White had spent 40 + 5 s on the turn when the button was pressed, and those are given back:
    // 4:56 and not 4:11. The turn time noted by the earlier pause must therefore not outlive the
    // save by the button.
    EXPECT_EQ(Read("lowerTimeDisplay") + " " + Read("upperTimeDisplay"), "4:56 4:18");
}

TEST_F(GameFlowTest, AGameAgainstTheComputerIsSavedWhenPausedOnTheComputersTurn) {
    StartGame("0", true);
    PlayMove("e2e4");
    // The save button is refused at this moment, but a pause must store the game whoever is to
    // move, since the app may not come back. The lone e2e4 is kept, and the search lost with the
    // app has to be started anew on opening.
    app->SimulatePause(true);
    RestartApp();
    const auto rows = SavedGames();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ReadMoves(rows[0].moves).size(), 1u);
    // The computer answers once the game is back.
    Data() = SavedGameSetup(rows[0]);
    OpenGameScene();
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
}

TEST_F(GameFlowTest, PlayAgainInAFriendGameKeepsTheComputerGamesSlot) {
    AddSavedGame("Guest-1");
    AddSavedGame("Guest-2");
    StartGame("", true, /*friendGame=*/true, 5);
    PlayMove("e2e4");
    Resign();
    ASSERT_TRUE(WaitForResult());
    Tap("btnPlayAgain");
    // A new friend game has no moves until someone taps, so here the strip's first entry going
    // away marks the new screen. The old screen still had e2e4 in it.
    ASSERT_TRUE(RunUntil(
        [&] {
            return !app->IsFading() && app->CurrentSceneName() == "GameScene" &&
                   bot->Find("StripEntry1") == nullptr;
        },
        30.0));
    EXPECT_EQ(Read("gameTitle"), "Play a friend");
    EXPECT_TRUE(HasSavedGame("Guest-1"));
    EXPECT_FALSE(HasSavedGame("Guest-2"));
}

// The back button asks through the save-and-exit popup.
TEST_F(GameFlowTest, BackOffersSaveAndExitWhileTheGameIsGoing) {
    AddSavedGame("Guest-2");
    StartGame("", true, /*friendGame=*/true);
    PlayMove("e2e4");
    PlayMove("e7e5");
    Tap("btnBack");
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->IsVisible("save_exit_popup/btnSaveAndExit"));
    EXPECT_TRUE(bot->IsInteractable("save_exit_popup/btnSaveAndExit"));
    // Closing it goes back to the game.
    Tap("save_exit_popup/btnClose");
    bot->Advance(0.3f);
    EXPECT_FALSE(bot->IsVisible("save_exit_popup/btnSaveAndExit"));
    // The board must take moves again after the popup is closed. These two plies also bring the
    // count to 4, so the save below holds the later state and not the one from when the question
    // was first asked.
    PlayMove("g1f3");
    PlayMove("b8c6");
    Tap("btnBack");
    bot->Advance(0.3f);
    Tap("save_exit_popup/btnSaveAndExit");
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
    EXPECT_TRUE(Data().saved);
    const auto rows = SavedGames();
    ASSERT_EQ(rows.size(), 1u) << "the slot is written over, not doubled";
    EXPECT_EQ(rows[0].gameTitle, "Guest-2");
    // The planted row said "False", so this shows that its fields were replaced and not just its
    // moves.
    EXPECT_EQ(rows[0].isHumanVsHuman, "True");
    EXPECT_EQ(ReadMoves(rows[0].moves).size(), 4u);
}

// The phone's back key is the back button: it opens the question, and a second press closes it.
TEST_F(GameFlowTest, ThePhonesBackKeyActsAsTheBackButton) {
    StartGame("", true, /*friendGame=*/true);
    PlayMove("e2e4");
    bot->PressKey(platform::Key::Back);
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->IsVisible("save_exit_popup/btnSaveAndExit"));
    bot->PressKey(platform::Key::Back);
    bot->Advance(0.3f);
    EXPECT_FALSE(bot->IsVisible("save_exit_popup/btnSaveAndExit"));
    EXPECT_EQ(app->CurrentSceneName(), "GameScene");
    PlayMove("e7e5");
}

TEST_F(GameFlowTest, ExitWithoutSavingLeavesTheSlotAsItWas) {
    AddSavedGame("Guest-1");
    StartGame("0", true);
    PlayMove("e2e4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    bot->Advance(0.3f);
    Tap("btnBack");
    bot->Advance(0.3f);
    Tap("save_exit_popup/btnExit");
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
    const auto rows = SavedGames();
    ASSERT_EQ(rows.size(), 1u);
    // The planted row has no moves, while the game on the screen had two. Leaving is not a
    // surrender either, so nothing may reach the archive.
    EXPECT_EQ(rows[0].moves, "") << "the stored game is untouched";
    EXPECT_TRUE(Archive().empty());
}

TEST_F(GameFlowTest, OnceTheGameHasEndedSaveIsRefusedAndBackLeavesAtOnce) {
    StartGame("", true, /*friendGame=*/true);
    PlayMove("f2f3");
    PlayMove("e7e5");
    PlayMove("g2g4");
    PlayMove("d8h4");
    ASSERT_TRUE(WaitForResult());
    Tap("btnClose");
    bot->Advance(0.3f);
    // White is mated and to move: the save button is refused too, and a tap on it saves nothing.
    EXPECT_FALSE(bot->IsInteractable("btnSave"));
    // Taps the place where the button stands, since the button itself is off. This checks that the
    // tap has no effect, beyond the button looking disabled.
    bot->Tap(bot->Find("btnSave")->CanvasRect().Center());
    bot->Advance(0.3f);
    EXPECT_TRUE(SavedGames().empty());
    // The game is in the history already: back leaves at once, without offering to save.
    Tap("btnBack");
    // Gives a popup time to open before its absence is checked; right after the tap the check
    // would prove little.
    bot->Frames(2);
    EXPECT_FALSE(app->popups().IsShown("save_exit_popup"));
    ASSERT_TRUE(RunUntil([&] { return app->CurrentSceneName() == "Menu"; }, 10.0));
    EXPECT_TRUE(SavedGames().empty());
    ASSERT_EQ(Archive().size(), 1u) << "archived once, when the game ended";
    EXPECT_EQ(Archive()[0].gameResult, "0-1:Checkmate");
}

TEST_F(GameFlowTest, AGameThatEndsWhileTheLeavePopupIsOpenIsNotSaved) {
    // The computer mates while the player looks at the leave popup.
    ResumeGame("4", true, {"f2f3", "e7e5", "g2g4"});
    Tap("btnBack");
    bot->Advance(0.3f);
    ASSERT_TRUE(bot->IsInteractable("save_exit_popup/btnSaveAndExit"));
    ASSERT_TRUE(WaitForResult()) << Log();
    // Named with its popup because the leave popup, still open, has a button of the same name.
    Tap("result_popup/btnClose");
    bot->Advance(0.3f);
    Tap("save_exit_popup/btnSaveAndExit");
    // Leaves time for a save or a scene change to take effect, so that finding the game screen and
    // an empty slot list afterwards means the tap did nothing.
    bot->Advance(1.2f);
    EXPECT_EQ(app->CurrentSceneName(), "GameScene");
    EXPECT_FALSE(bot->IsInteractable("save_exit_popup/btnSaveAndExit"));
    EXPECT_TRUE(SavedGames().empty()) << "a finished game never becomes resumable";
    ASSERT_EQ(Archive().size(), 1u);
    EXPECT_EQ(Archive()[0].gameResult, "0-1:Checkmate");
}

TEST_F(GameFlowTest, CopyFenAndPgnToTheClipboard) {
    StartGame("", true, /*friendGame=*/true);
    PlayMove("e2e4");
    Tap("btnCopyFen");
    // The field e3 is the square the pawn passed over. It is written after the double step even
    // though no black pawn stands ready to capture there.
    EXPECT_EQ(app->device.ClipboardText(),
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(app->popups().ToastText(), "Copied FEN to clipboard");
    // Standard PGN of the game so far, as "Export PGN" writes it: any PGN reader takes it.
    Tap("btnCopyPgn");
    const std::string pgn = app->device.ClipboardText();
    EXPECT_NE(pgn.find("[Result \"*\"]"), std::string::npos) << pgn;
    // The PGN needs the short form "e4", while the screen's own log writes "e2e4", so the log's
    // text cannot be copied as it stands. Reading the copy back below must give the same single
    // move and the open result "*".
    EXPECT_NE(pgn.find("\n1. e4 "), std::string::npos) << pgn;
    const PgnReadResult read = ReadPgn(pgn);
    ASSERT_TRUE(read.game) << read.error;
    ASSERT_EQ(read.game->moves.size(), 1u);
    EXPECT_EQ(Move::ToCoordinateText(read.game->moves[0]), "e2e4");
    EXPECT_EQ(read.game->result, "*");
    EXPECT_EQ(app->popups().ToastText(), "Copied PGN to clipboard");
}

TEST_F(GameFlowTest, TheEngineDetailsTabShowsTheDebugPanel) {
    StartGame("0", true);
    EXPECT_FALSE(bot->IsVisible("evlaText"));
    Tap("btnEngineDetails");
    EXPECT_TRUE(bot->IsVisible("FENText"));
    EXPECT_FALSE(bot->IsVisible("btnUndo"));
    EXPECT_EQ(Read("FENText"), std::string("FEN: ") + Position::START_FEN);
    // A search backwards limited to position 0 finds the text only at the very start, so this
    // checks the prefix and leaves the hash value open.
    EXPECT_EQ(Read("zobristHashText").rfind("Zobrist Hash: ", 0), 0u);
    PlayMove("e2e4");
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
    // The count must have risen above zero once the computer has searched for its answer, which
    // shows that the panel is fed while its tab is open.
    EXPECT_NE(Read("nodesText"), "Nodes: 0");
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-engine-details.png")));
    Tap("btnGame");
    EXPECT_TRUE(bot->IsVisible("btnUndo"));
}

TEST_F(GameFlowTest, ScreenshotOfAGameAgainstMaster) {
    StartGame("4", true);
    for (const char* move : {"e2e4", "g1f3", "f1c4"}) {
        // Counted before the move, so the wait below can ask for exactly two more plies, the
        // player's and the computer's.
        const size_t plies = CentralMoves().size();
        const std::string text = move;
        // Play the planned move when it is still legal, else the first legal one.
        Position position;
        position.LoadFEN(FEN(CentralFen()));
        std::string chosen =
            Find(position, text) != 0 ? text : Move::ToCoordinateText(Find(position, ""));
        // The computer's replies are not known ahead, so a planned move may be blocked or leave
        // the king in check. The first legal move then stands in, which keeps the test from
        // failing over the opponent's choice of opening.
        if (Find(position, text) == 0) {
            MoveGenerator generator;
            chosen = Move::ToCoordinateText(
                generator.GenerateLegalMoves(position, position.ColorToMove())[0]);
        }
        // Keeps the two squares and drops a promotion letter, so "e7e8q" would be passed on as
        // "e7e8".
        PlayMove(chosen.substr(0, 4));
        ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == plies + 2; })) << Log();
        bot->Advance(0.4f);
    }
    Tap("btnHint");
    ASSERT_TRUE(RunUntil([&] { return bot->IsVisible("Arrow"); })) << Log();
    bot->Frames(2);
    ASSERT_TRUE(bot->Screenshot(ArtifactPath("game-vs-master.png")));
}

}  // namespace
}  // namespace chess::testing
