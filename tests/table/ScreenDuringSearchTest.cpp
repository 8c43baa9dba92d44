// The screen keeps reading the game while the own engine thinks (clock watch, copy texts, the
// record of a finished game): it must see the position on the board, not the search's.
#include "TableTestSupport.h"

namespace chess::testing {
namespace {

class ScreenDuringSearchTest : public TableTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::vector<PlayerDb::GameRecord> Archive() {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadGameRecords(1);
        reader.CloseDB();
        return rows;
    }

    // A resumed five-minute game after 1. e4 e5 in which black, the computer, has one second
    // left; the player is to move.
    void ResumeWithBlackAlmostOutOfTime() {
        Position position;
        std::vector<std::uint16_t> played;
        for (const char* text : {"e2e4", "e7e5"}) {
            played.push_back(Find(position, text));
            position.MakeMove(played.back());
        }
        ChessGameData& data = Data();
        data.loadGame = true;
        data.newGame = false;
        data.AiStrength = GetParam();
        data.isHumanWhite = true;
        data.isHumanVsHuman = false;
        data.initialTime = 300;
        data.moves = WriteMoves(played);
        const std::vector<float> times = {1000.0f, 299000.0f};
        data.timeUsage = WriteTimeUsage(times);
        data.gameTitle = "Guest-1";
        OpenGameScene();
        ASSERT_EQ(Read("upperTimeDisplay"), "0:01");
    }
};

TEST_P(ScreenDuringSearchTest, AFlagFallingWhileTheComputerThinksEndsTheGameOnTime) {
    // A few rounds: each reading of the game during a search is a chance to see it moved.
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Data() = ChessGameData{};
        ResumeWithBlackAlmostOutOfTime();
        TapSquare("g1");
        TapSquare("f3");
        // The search runs for at least half a second of real time: well under way after a tenth,
        // and these frames take far less, so black's second runs out while the engine thinks.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bot->Advance(1.5f);
        ASSERT_TRUE(RunUntil([&] { return app->popups().IsShown("result_popup"); }, 30.0)) << Log();
        EXPECT_EQ(Read("mainText"), "On Time");
        EXPECT_EQ(Read("subText"), "White Won");
        EXPECT_EQ(Data().gameResult, "1-0");
        EXPECT_EQ(Data().gameResultCode, "OutOfTime");
        EXPECT_EQ(CentralMoves().size(), 3u) << "the computer answered before its flag fell";
        const auto archive = Archive();
        ASSERT_EQ(archive.size(), round);
        EXPECT_EQ(archive.back().gameResult, "1-0:OutOfTime");
        EXPECT_EQ(ReadMoves(archive.back().moves).size(), 3u)
            << "the record holds the game's moves";
    }
}

TEST_P(ScreenDuringSearchTest, CopyingWhileTheComputerThinksCopiesTheBoardsPosition) {
    StartGame(GetParam(), /*humanWhite=*/true);
    TapSquare("e2");
    TapSquare("e4");
    const auto searchStarted = std::chrono::steady_clock::now();
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    // Well inside the shortest search (half a second of real time).
    int copies = 0;
    while (std::chrono::steady_clock::now() - searchStarted < std::chrono::milliseconds(300)) {
        Tap("btnCopyFen");
        EXPECT_EQ(app->device.ClipboardText(), fen);
        Tap("btnCopyPgn");
        EXPECT_NE(app->device.ClipboardText().find("\n1. e4 { [%clk "), std::string::npos)
            << app->device.ClipboardText();
        ++copies;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(copies, 0);
    EXPECT_EQ(CentralMoves().size(), 1u) << "the search was over before the copies";
    // The game goes on as usual.
    ASSERT_TRUE(RunUntil([&] { return CentralMoves().size() == 2; })) << Log();
}

INSTANTIATE_TEST_SUITE_P(OwnEngine, ScreenDuringSearchTest, ::testing::Values("0", "1"),
                         [](const auto& info) {
                             return std::string(info.param[0] == '0' ? "Beginner" : "Easy");
                         });

}  // namespace
}  // namespace chess::testing
