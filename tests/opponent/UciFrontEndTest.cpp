/*
 * Drives the UCI front end with text commands and judges it by the lines it writes. A search runs
 * beside the test's own thread, so the fixture gathers the lines under a mutex and hands out
 * copies. A test sends its commands, lets the search end through WaitForSearch, a stop or the
 * search's own limit, and then picks out lines by their first words. Tests that run several
 * searches clear the lines in between where they count the answers of one search.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolders.h"
#include "UciFrontEnd.h"

namespace chess {
namespace {

class UciFrontEndTest : public ::testing::Test {
protected:
    // Returns a copy, so a caller can walk through it without the lock while a search adds more
    // lines.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Takes the lock through Lines(), so it must not be called with the mutex already held. A
    // match counts only at the start of a line.
    std::vector<std::string> Starting(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    void Send(std::initializer_list<const char*> commands) {
        for (const char* command : commands) frontEnd.Handle(command);
    }
    // Whether a search answers by itself within a few seconds; a stop afterwards ends it either
    // way, so a search that would run for ever fails the test instead of hanging it.
    bool AnswersByItself() {
        bool answered = false;
        // Up to 500 pauses of 10 ms make about five seconds. A bestmove from an earlier search
        // would count as an answer, so the lines must be cleared before the search is started.
        for (int wait = 0; wait < 500 && !answered; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            answered = !Starting("bestmove ").empty();
        }
        frontEnd.Handle("stop");
        return answered;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        lines.clear();
    }

    // The order of the members matters. The folders are set up before the front end is built and
    // restored after it is gone, and the front end, declared last, is destroyed first, while the
    // mutex and the lines its callback uses still exist.
    TempFolders folders{"uci"};
    std::mutex mutex;
    std::vector<std::string> lines;
    UciFrontEnd frontEnd{[this](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }};
};

TEST_F(UciFrontEndTest, Handshake) {
    Send({"uci", "isready"});
    std::vector<std::string> output = Lines();
    // Two lines come before uciok. Only their number is checked, not their text.
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[2], "uciok");
    EXPECT_EQ(output[3], "readyok");
    EXPECT_FALSE(frontEnd.Handle("quit"));
}

TEST_F(UciFrontEndTest, DepthSearchReportsEachIterationThenTheMove) {
    Send({"position startpos moves e2e4 e7e5", "go depth 3"});
    frontEnd.WaitForSearch();
    std::vector<std::string> info = Starting("info depth");
    ASSERT_EQ(info.size(), 3u);
    for (int depth = 1; depth <= 3; ++depth) {
        // The space after the number keeps depth 1 from matching a line for depth 10.
        EXPECT_EQ(info[depth - 1].rfind("info depth " + std::to_string(depth) + " ", 0), 0u);
        EXPECT_NE(info[depth - 1].find(" score cp "), std::string::npos);
        EXPECT_NE(info[depth - 1].find(" nodes "), std::string::npos);
    }
    std::vector<std::string> best = Starting("bestmove ");
    ASSERT_EQ(best.size(), 1u);
    // Only the length is compared, so the test accepts any move of four characters and does not
    // depend on which one the engine prefers.
    EXPECT_EQ(best[0].size(), std::string("bestmove b1c3").size());
}

TEST_F(UciFrontEndTest, MatesAreReportedAsMates) {
    // The black king on g8 is shut in by its own pawns, so the rook mates at once on a8.
    Send({"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 2"});
    frontEnd.WaitForSearch();
    std::vector<std::string> info = Starting("info depth 2");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("score mate 1 "), std::string::npos);
    EXPECT_EQ(Starting("bestmove").at(0), "bestmove a1a8");
}

TEST_F(UciFrontEndTest, StopEndsAnInfiniteSearchWithALegalMove) {
    Send({"position startpos", "go infinite"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Send({"stop"});
    // There is no WaitForSearch here: the bestmove line must already be written when the stop
    // command returns.
    std::vector<std::string> best = Starting("bestmove ");
    ASSERT_EQ(best.size(), 1u);
    EXPECT_NE(best[0], "bestmove 0000");
}

TEST_F(UciFrontEndTest, AStopRightAfterGoIsNotLost) {
    // Whether a stop overtakes the start of the search is a matter of timing, so the sequence is
    // repeated. Exactly one answer per round is expected, so a stop that is lost and an answer
    // given twice both show in the count.
    for (int i = 0; i < 20; ++i) {
        Send({"position startpos", "go infinite", "stop"});
    }
    EXPECT_EQ(Starting("bestmove ").size(), 20u);
}

TEST_F(UciFrontEndTest, MovetimeIsKeptAndEndsTheSearch) {
    auto start = std::chrono::steady_clock::now();
    Send({"position startpos", "go movetime 200"});
    frontEnd.WaitForSearch();
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the search uses its time instead of answering at once, and the
    // upper one leaves room for a slow machine.
    EXPECT_GE(elapsed, std::chrono::milliseconds(190));
    EXPECT_LT(elapsed, std::chrono::seconds(3));
    EXPECT_EQ(Starting("bestmove ").size(), 1u);
    // The withdrawn deadline does not cut the next search short.
    {
        std::lock_guard lock(mutex);
        lines.clear();
    }
    Send({"go depth 4"});
    frontEnd.WaitForSearch();
    EXPECT_EQ(Starting("info depth 4").size(), 1u);
}

TEST_F(UciFrontEndTest, LimitsOfZeroOrBelowAndNodeLimitsEndTheSearch) {
    // After e2e4 it is Black's turn, so btime and binc are the clock values that matter. Even with
    // no time, depth or nodes left the answer must be a real move and not the null move 0000.
    for (const char* go :
         {"go depth 0", "go depth -3", "go movetime 0", "go movetime -20", "go nodes 0",
          "go nodes 20000", "go wtime 0 btime 0", "go wtime -50 btime -50 winc 0 binc 0"}) {
        Clear();
        Send({"position startpos moves e2e4", go});
        EXPECT_TRUE(AnswersByItself()) << go;
        const std::vector<std::string> best = Starting("bestmove ");
        // AnswersByItself has sent a stop after the search was over, and that stop must not bring
        // out a second bestmove.
        ASSERT_EQ(best.size(), 1u) << go;
        EXPECT_NE(best[0], "bestmove 0000") << go;
    }
    // The depth-0 search is one ply deep. The node limit is watched from another thread, so on a
    // busy machine the iteration running when it is reached may still finish: every iteration
    // before the last keeps within it.
    Clear();
    Send({"go depth 0"});
    frontEnd.WaitForSearch();
    EXPECT_EQ(Starting("info depth ").size(), 1u);
    Clear();
    Send({"go nodes 20000"});
    frontEnd.WaitForSearch();
    const std::vector<std::string> iterations = Starting("info depth ");
    ASSERT_FALSE(iterations.empty());
    for (std::size_t i = 0; i + 1 < iterations.size(); ++i) {
        const std::size_t at = iterations[i].find(" nodes ");
        ASSERT_NE(at, std::string::npos);
        // The text " nodes " is 7 characters long, so the number begins at at + 7. stoll stops at
        // the first character after the digits, so the rest of the line does no harm.
        EXPECT_LE(std::stoll(iterations[i].substr(at + 7)), 20000) << iterations[i];
    }
}

TEST_F(UciFrontEndTest, EndOfInputStopsASearchThatWouldNotEnd) {
    // The second limit is 100,000 seconds, more than 27 hours, so neither search would end by
    // itself during the test. The go command is the last text in the input, and the end of input
    // follows directly.
    for (const char* go : {"go infinite", "go movetime 100000000"}) {
        Clear();
        // The input and the promise are shared with the detached thread, so they live until that
        // thread has finished with them.
        auto input = std::make_shared<std::istringstream>(std::string("position startpos\n") + go);
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        std::thread([this, input, done] {
            frontEnd.Run(*input);
            done->set_value();
        }).detach();
        const bool ended = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // If Run has not returned, this stop ends the search so that the wait below can finish and
        // the test fails instead of hanging. The wait is needed in either case, because the thread
        // uses the fixture's front end.
        if (!ended) frontEnd.Handle("stop");
        finished.wait();
        EXPECT_TRUE(ended) << go;
        EXPECT_EQ(Starting("bestmove ").size(), 1u) << go;
    }
}

TEST_F(UciFrontEndTest, ControlBytesInEchoedTextAreReplaced) {
    // The second text is split after \x07 because a hex escape takes in all hex digits that
    // follow, and would swallow the "e5".
    Send({"frob\x01nicate\x1b[2J",
          "position startpos moves e2e4 e7\x07"
          "e5",
          "position fen 8/8\x7f w"});
    const std::vector<std::string> notes = Starting("info string ");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], "info string unknown command: frob?nicate?[2J");
    EXPECT_EQ(notes[1], "info string illegal move e7?e5; the moves after it are ignored");
    EXPECT_EQ(notes[2].find_first_of("\x7f"), std::string::npos) << notes[2];
    for (const std::string& note : notes) {
        // Printable ASCII runs from 32 to 126. Bytes from 128 up fail as well: they are negative
        // where char is signed and too large where it is not.
        for (const char c : note) EXPECT_TRUE(c >= 32 && c < 127) << note;
    }
}

TEST_F(UciFrontEndTest, BadInputIsReported) {
    // The second e2e4 is illegal because the pawn has already left e2.
    Send({"position fen 8/8/8 w - - 0 1", "position startpos moves e2e4 e2e4", "frobnicate"});
    std::vector<std::string> notes = Starting("info string ");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].rfind("info string invalid fen", 0), 0u);
    EXPECT_EQ(notes[1], "info string illegal move e2e4; the moves after it are ignored");
    EXPECT_EQ(notes[2], "info string unknown command: frobnicate");
    // The position holds the moves before the illegal one: Black to move.
    Send({"go depth 1"});
    frontEnd.WaitForSearch();
    std::string best = Starting("bestmove ").at(0);
    // "bestmove " takes up indices 0 to 8, so index 10 is the rank of the square the move starts
    // from. After e2e4 all black pieces still stand on ranks 7 and 8.
    EXPECT_TRUE(best[10] == '7' || best[10] == '8') << best;
}

}  // namespace
}  // namespace chess
