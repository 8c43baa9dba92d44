// The UCI adapter driven directly: answers, output order after a search, perft form, options
// and bad input.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "SearchParams.h"
#include "TranspositionTable.h"
#include "UciEngine.h"

namespace {

// Drives one engine per test through text commands and checks the lines it prints. The output
// callback can run on the search thread, so it adds to the shared list under a mutex. Run sends
// its commands, waits for the search to end and takes the list away, so a call returns just the
// output since the previous one; commands sent straight to the engine are collected by a later
// Run. The tests match lines by prefix, or count from the end where the order of the closing lines
// matters. The memory test does without the fixture and runs its engine in a forked child.
class Uci : public ::testing::Test {
 protected:
  std::mutex mutex;
  std::vector<std::string> lines;
  // Declared after the mutex and the list, so it is destroyed before them: a search that still
  // prints while the engine shuts down finds both alive.
  aai::UciEngine engine{[this](const std::string& s) {
                          std::lock_guard<std::mutex> lock(mutex);
                          lines.push_back(s);
                        },
                        4};

  std::vector<std::string> Run(std::initializer_list<const char*> commands) {
    for (const char* c : commands) engine.Command(c);
    // The wait must come before the lock. The callback takes the same mutex, so waiting with it
    // held would block a search that still has a line to print.
    engine.WaitForSearch();
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> out;
    // The swap leaves the member empty, so the next Run starts with no old lines.
    out.swap(lines);
    return out;
  }
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  static bool Has(const std::vector<std::string>& out, const std::string& prefix) {
    for (const auto& l : out)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Gives the first match, or an empty string when there is none. A caller that cuts the line with
  // substr has to rule out the empty case first, as substr throws when its start lies beyond the
  // end.
  static std::string Find(const std::vector<std::string>& out, const std::string& prefix) {
    for (const auto& l : out)
      if (l.rfind(prefix, 0) == 0) return l;
    return "";
  }
};

TEST_F(Uci, HandshakeListsTheOptions) {
  const auto out = Run({"uci", "isready"});
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "id name android-ai");
  // The word " type" after the name makes the match whole: "Skill Level" cannot be satisfied by
  // the line for "Skill Level Maximum Error".
  for (const char* name : {"Contempt", "Ponder", "MultiPV", "Skill Level", "Skill Level Maximum Error",
                           "Skill Level Probability", "Hash", "Threads", "Slow Mover"})
    EXPECT_TRUE(Has(out, std::string("option name ") + name + " type")) << name;
  EXPECT_EQ(out[out.size() - 2], "uciok");
  EXPECT_EQ(out.back(), "readyok");
}

// The search constants are UCI options in a tuning build only: the product lists none of them and
// takes none of them.
TEST_F(Uci, SearchConstantsAreOptionsOnlyInATuningBuild) {
  for (const aai::TunableParam& p : aai::TUNABLE_PARAMS) {
    const std::string set = std::string("setoption name ") + p.name + " value " + std::to_string(p.min);
    // p.field is a pointer to a member, so this reads the default out of a fresh SearchParams.
    // Sending it second undoes the change to the minimum.
    const std::string reset =
        std::string("setoption name ") + p.name + " value " + std::to_string(aai::SearchParams{}.*p.field);
    const auto out = Run({"uci", set.c_str(), reset.c_str()});
#ifdef ANDROID_AI_TUNING
    EXPECT_TRUE(Has(out, std::string("option name ") + p.name + " type spin")) << p.name;
    EXPECT_FALSE(Has(out, "info string")) << p.name;
#else
    // The space after the name keeps a longer option name with the same beginning from matching.
    EXPECT_FALSE(Has(out, std::string("option name ") + p.name + " ")) << p.name;
    EXPECT_TRUE(Has(out, std::string("info string unknown option: ") + p.name)) << p.name;
#endif
  }
}

TEST_F(Uci, SearchEndsWithMoveOptionsScoresAndBestMove) {
  const auto out =
      Run({"ucinewgame", "setoption name MultiPV value 3", "position startpos moves e2e4 e7e5", "go depth 4"});
  ASSERT_GE(out.size(), 3u);
  const size_t n = out.size();
  // Counted from the end, because the number of info lines before these three is not fixed.
  EXPECT_EQ(out[n - 3].rfind("moveOptions ", 0), 0u) << out[n - 3];
  EXPECT_EQ(out[n - 2].rfind("moveScores ", 0), 0u) << out[n - 2];
  EXPECT_EQ(out[n - 1].rfind("bestmove ", 0), 0u) << out[n - 1];
  // Three moves and three scores; the best move is the first option.
  std::istringstream moves(out[n - 3]), scores(out[n - 2]);
  std::string w;
  int m = 0, s = 0;
  std::string first;
  // The first word is the label, read off here so that the loop counts moves only.
  moves >> w;
  while (moves >> w) {
    if (!m) first = w;
    ++m;
  }
  scores >> w;
  while (scores >> w) ++s;
  EXPECT_EQ(m, 3);
  EXPECT_EQ(s, 3);
  // "bestmove " is nine characters long, so the move starts at index 9.
  EXPECT_EQ(out[n - 1].substr(9, first.size()), first);
  std::string info;
  // The last matching line wins. If none matches, info stays empty and the field checks below
  // fail.
  for (const auto& l : out)
    if (l.rfind("info depth 4 ", 0) == 0 && l.find(" multipv 3 ") != std::string::npos) info = l;
  for (const char* field : {" seldepth ", " multipv 3 ", " score cp ", " nodes ", " nps ", " time ", " pv "})
    EXPECT_NE(info.find(field), std::string::npos) << field << " in " << info;
}

TEST_F(Uci, DepthZeroStillAnswersWithALegalMove) {
  const auto out = Run({"position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", "go depth 0"});
  EXPECT_TRUE(Has(out, "info depth 1 "));
  const std::string best = Find(out, "bestmove ");
  ASSERT_FALSE(best.empty());
  aai::Position p;
  ASSERT_TRUE(p.SetFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  // The move runs from index 9 to the next space. Without a further space find gives npos, and
  // substr then stops at the end of the line.
  EXPECT_NE(p.ParseUciMove(best.substr(9, best.find(' ', 9) - 9)), aai::MOVE_NONE) << best;
}

TEST_F(Uci, PerftPrintsOneLinePerRootMoveThenTheTotal) {
  const auto out = Run({"position startpos", "go perft 3"});
  // Twenty legal first moves, an empty line and the total make 22 lines, hence the indexes 20 and
  // 21 below.
  ASSERT_EQ(out.size(), 22u);
  EXPECT_TRUE(Has(out, "e2e4: 600"));
  EXPECT_TRUE(Has(out, "g1f3: 440"));
  EXPECT_EQ(out[20], "");
  EXPECT_EQ(out[21], "Nodes searched: 8902");
}

// No stop is sent and Run waits, so each limit has to end its search by itself; one that did not
// would hang the test.
TEST_F(Uci, MovetimeNodesAndClockLimitsAnswer) {
  for (const char* go : {"go movetime 50", "go nodes 2000", "go wtime 1000 btime 1000 winc 10 binc 10",
                         "go wtime 100 btime 100 movestogo 1"}) {
    const auto out = Run({"position startpos", go});
    EXPECT_TRUE(Has(out, "bestmove ")) << go;
  }
}

TEST_F(Uci, StopEndsAnInfiniteSearchAndGoWhileSearchingAnswersBoth) {
  // Sent directly and not through Run, which would wait for the infinite search before the later
  // commands could arrive.
  engine.Command("position startpos");
  engine.Command("go infinite");
  engine.Command("isready");     // answered while searching
  engine.Command("go depth 2");  // the running search answers first, then this one
  const auto out = Run({});
  int bestmoves = 0;
  for (const auto& l : out) bestmoves += l.rfind("bestmove ", 0) == 0;
  EXPECT_EQ(bestmoves, 2);
  EXPECT_TRUE(Has(out, "readyok"));
  const auto stopped = Run({"go infinite", "stop"});
  EXPECT_TRUE(Has(stopped, "bestmove "));
  EXPECT_TRUE(Run({"stop", "stop"}).empty());  // no search: nothing to say
}

TEST_F(Uci, BadInputIsAnsweredAndIgnored) {
  struct Case {
    const char* command;
    const char* answer;
  } cases[] = {
      {"hello world", "info string unknown command: hello"},
      {"position fen not/a/fen w - - 0 1", "info string invalid fen"},
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 1", "info string invalid fen"},
      {"position sideways", "info string position needs startpos or fen"},
      {"setoption name Hash value lots", "info string invalid value for Hash"},
      {"setoption name Colour value red", "info string unknown option: Colour"},
      {"setoption value 3", "info string setoption without name"},
      {"go perft", "info string go perft needs a number"},
  };
  // One line per command, compared by prefix. The second FEN fails for a seventh field after an
  // otherwise complete one.
  for (const Case& c : cases) {
    const auto out = Run({c.command});
    ASSERT_EQ(out.size(), 1u) << c.command;
    EXPECT_EQ(out[0].rfind(c.answer, 0), 0u) << out[0];
  }
  // An illegal move stops the move list there; the moves before it stand.
  auto out = Run({"position startpos moves e2e4 e7e5 e1e3 g1f3", "d"});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].rfind("info string illegal move e1e3", 0), 0u);
  // Move number 2 with White to move shows that e2e4 and e7e5 were played. The knight is still on
  // g1, although g1f3 would have been legal there.
  EXPECT_EQ(out[1], "info string fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  // A bad FEN keeps the previous position.
  out = Run({"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "d"});
  EXPECT_EQ(out.back(), "info string fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  // Out-of-range option values are limited, not refused.
  out = Run({"setoption name Skill Level value 25"});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "info string Skill Level limited to 20");
  // A false result tells the caller to stop sending commands.
  EXPECT_FALSE(engine.Command("quit"));
}

TEST_F(Uci, UnknownGoWordsGetOneAnswerPerCommand) {
  std::string junk = "go depth 1";
  for (int i = 0; i < 20000; ++i) junk += " x" + std::to_string(i);
  const auto out = Run({"position startpos", junk.c_str()});
  int complaints = 0;
  for (const auto& l : out) complaints += l.rfind("info string unknown go parameter", 0) == 0;
  EXPECT_EQ(complaints, 1);
  // The total is given in full, while only the first words of the list are checked.
  EXPECT_EQ(Find(out, "info string unknown go parameter").rfind("info string unknown go parameters (20000): x0 x1", 0),
            0u);
  EXPECT_TRUE(Has(out, "bestmove "));
  EXPECT_EQ(Find(Run({"go depth 1 sideways"}), "info string"), "info string unknown go parameter: sideways");
}

TEST_F(Uci, SearchmovesRestrictsTheRootForEveryLimit) {
  // Two quiet moves that no search would choose from the start position: the answer and every
  // listed line of play must be one of them, whatever ends the search and at every skill level.
  auto moveOf = [](const std::string& line) { return line.substr(line.find(' ') + 1, 4); };
  for (const char* skill : {"20", "0"}) {
    for (const char* limit :
         {"depth 6", "depth 0", "movetime 50", "nodes 20000", "wtime 3000 btime 3000", "infinite", "mate 2"}) {
      SCOPED_TRACE(std::string("skill ") + skill + ", " + limit);
      // Ten lines are asked for but two moves are allowed, so a list filled up with other moves
      // would show. The temporary string behind c_str lives until Run returns.
      Run({"ucinewgame", (std::string("setoption name Skill Level value ") + skill).c_str(),
           "setoption name MultiPV value 10", "position startpos"});
      const std::string go = std::string("go searchmoves a2a3 h2h3 ") + limit;
      // Sent directly because "infinite" needs its stop before anything waits for the search.
      engine.Command(go);
      if (std::string(limit) == "infinite") {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.Command("stop");
      }
      const auto out = Run({});
      EXPECT_FALSE(Has(out, "info string")) << Find(out, "info string");
      const std::string best = moveOf(Find(out, "bestmove "));
      EXPECT_TRUE(best == "a2a3" || best == "h2h3") << best;
      // Only the length is compared, since the two moves may come in either order.
      EXPECT_EQ(Find(out, "moveOptions").size(), std::string("moveOptions a2a3 h2h3").size());
      for (const auto& l : out) {
        const size_t pv = l.find(" pv ");
        if (l.rfind("info depth", 0) == 0 && pv != std::string::npos) {
          const std::string first = l.substr(pv + 4, 4);
          EXPECT_TRUE(first == "a2a3" || first == "h2h3") << l;
        }
      }
    }
  }
  // A listed move that is not legal is left out with a word; a list without a legal move searches
  // every move; the list ends at the next keyword.
  auto out = Run({"setoption name Skill Level value 20", "position startpos", "go searchmoves e2e5 g1f3 depth 3"});
  EXPECT_EQ(Find(out, "info string"), "info string searchmoves: e2e5 is not a legal move, left out");
  EXPECT_EQ(moveOf(Find(out, "bestmove ")), "g1f3");
  out = Run({"go searchmoves e2e5 depth 3"});
  EXPECT_EQ(Find(out, "info string searchmoves: no legal move"),
            "info string searchmoves: no legal move listed, searching all moves");
  EXPECT_TRUE(Has(out, "bestmove "));
  // "depth" must have ended the move list and been read as a limit, not reported as an unknown
  // word.
  EXPECT_FALSE(Has(out, "info string unknown go parameter"));
}

TEST_F(Uci, HashBeyondTheSpareMemoryIsLimitedAtOnce) {
  // Measured before the command, as a new table would itself take memory.
  const size_t spare = aai::SpareMemoryMegabytes();
  const auto out = Run({"setoption name Hash value 4096", "isready"});
  if (spare >= 4096) {
    EXPECT_FALSE(Has(out, "info string Hash limited")) << "spare " << spare;
  } else {
    // The limit never goes below 1 MB: with nothing to spare the message still says 1.
    EXPECT_EQ(Find(out, "info string Hash limited"), "info string Hash limited to " +
                                                         std::to_string(std::max<size_t>(1, spare)) +
                                                         " MB, the memory this machine can spare");
  }
  EXPECT_EQ(out.back(), "readyok");
}

TEST(UciMemory, HashIsLimitedWithinTheProcessAddressSpaceLimit) {
  // In a child with a small address-space limit the table is limited with a message at once,
  // and the engine still answers.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The lower limit stays in the child, which leaves through _exit and so never returns into the
  // test runner.
  if (child == 0) {
    unsigned long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) _exit(2);
    std::fclose(statm);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    // The first statm field is the size in pages. With 50000 pages of 4096 bytes the limit is
    // 204800000 + 805306368 = 1010106368 bytes, far below a 4096 MB table.
    limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(768) << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    bool limited = false, ready = false;
    {
      aai::UciEngine engine(
          [&](const std::string& s) {
            limited |= s.rfind("info string Hash limited to ", 0) == 0;
            ready |= s == "readyok";
          },
          4);
      engine.Command("setoption name Hash value 4096");
      engine.Command("isready");
      engine.Command("position startpos");
      engine.Command("go depth 2");
      engine.WaitForSearch();
    }
    // The code names the step that failed: 2 for reading statm, 3 for setting the limit, 4 for a
    // missing message. The engine's block has closed by now, as _exit runs no destructors.
    _exit(limited && ready ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // False if a signal ended the child, for instance the abort after an uncaught failed allocation.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Uci, MatedPositionAnswersWithTheNullMove) {
  const auto out = Run({"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go depth 3"});
  EXPECT_EQ(Find(out, "bestmove"), "bestmove 0000");
  // With no legal move the label stands alone, without even a space after it.
  EXPECT_EQ(Find(out, "moveOptions"), "moveOptions");
}

}  // namespace
