// The shared library as a host sees it: loaded with dlopen from the folder of this executable,
// the five entry points found by name, commands in, lines out through the callback.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using HostOut = void (*)(const char*);

// The entry points are plain function pointers, null until the suite's set-up looks them up by
// name.
struct Library {
  void* handle = nullptr;
  void (*setHostOut)(HostOut) = nullptr;
  void (*init)() = nullptr;
  void (*cmd)(const char*) = nullptr;
  void (*echo)(const char*) = nullptr;
  void (*shutdown)() = nullptr;
};

// Guards gLines. These are globals because the callback takes only the text and has no argument
// through which a test could pass its own storage.
std::mutex gMutex;
std::condition_variable gArrived;
std::vector<std::string> gLines;

// Copies the text into a string before returning, so the tests never depend on how long the
// library keeps its buffer.
void Collect(const char* text) {
  std::lock_guard<std::mutex> lock(gMutex);
  gLines.emplace_back(text);
  gArrived.notify_all();
}

// Resolves the running binary itself, so the library is found whatever the working directory is.
std::filesystem::path ExecutableFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path(); }

class LibraryTest : public ::testing::Test {
 protected:
  // One loaded library serves the whole suite, so engine options set by one test are not reset by
  // the fixture before the next.
  static Library lib;
  static void SetUpTestSuite() {
    const std::string path = (ExecutableFolder() / "libandroid-ai.so").string();
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here and not in the
    // middle of a test. RTLD_LOCAL keeps the library's symbols from serving libraries loaded
    // later.
    lib.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    lib.setHostOut = reinterpret_cast<void (*)(HostOut)>(dlsym(lib.handle, "tl_setHostOutFuncPtr"));
    lib.init = reinterpret_cast<void (*)()>(dlsym(lib.handle, "tl_init"));
    lib.cmd = reinterpret_cast<void (*)(const char*)>(dlsym(lib.handle, "tl_cmd"));
    lib.echo = reinterpret_cast<void (*)(const char*)>(dlsym(lib.handle, "tl_echo"));
    lib.shutdown = reinterpret_cast<void (*)()>(dlsym(lib.handle, "tl_shutdown"));
    ASSERT_TRUE(lib.setHostOut && lib.init && lib.cmd && lib.echo && lib.shutdown);
    // Set before init so that Collect is in place for anything printed from then on.
    lib.setHostOut(Collect);
    lib.init();
  }
  static void TearDownTestSuite() {
    // Null when loading failed, in which case there is nothing to shut down.
    if (lib.shutdown) lib.shutdown();
    // The library stays loaded: dlclose of a library with thread-local state is not worth it.
  }
  void SetUp() override {
    // Fails each test cleanly when the load failed, before a null function pointer could be
    // called.
    ASSERT_NE(lib.handle, nullptr);
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.clear();
  }
  // Waits until a line starting with prefix has arrived; returns all lines so far.
  static std::vector<std::string> WaitFor(const std::string& prefix, int seconds = 20) {
    std::unique_lock<std::mutex> lock(gMutex);
    // The condition is checked before sleeping, so a line that has already arrived returns at
    // once. A timeout is not reported: the lines so far are returned and the caller's own
    // expectations fail.
    gArrived.wait_for(lock, std::chrono::seconds(seconds), [&] {
      for (const auto& l : gLines)
        if (l.rfind(prefix, 0) == 0) return true;
      return false;
    });
    return gLines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

Library LibraryTest::lib;

TEST_F(LibraryTest, ExportsExactlyTheFiveEntryPoints) {
  // Other symbols stay hidden so that two engines in one process cannot clash.
  EXPECT_EQ(dlsym(lib.handle, "_ZN3aai8Position6DoMoveEt"), nullptr);
  // dlsym gives null for a name it cannot find, so null here means the name is not exported.
  EXPECT_EQ(dlsym(lib.handle, "Evaluate"), nullptr);
}

TEST_F(LibraryTest, AnswersUciAndIsReady) {
  lib.cmd("uci");
  auto lines = WaitFor("uciok");
  EXPECT_EQ(Count(lines, "id name android-ai"), 1);
  lib.cmd("isready");
  lines = WaitFor("readyok");
  EXPECT_EQ(lines.back(), "readyok");
}

TEST_F(LibraryTest, BridgeCommandSequenceProducesTheThreeResultKinds) {
  for (const char* c :
       {"ucinewgame", "setoption name Contempt value 100", "setoption name Ponder value false",
        "setoption name MultiPV value 10", "setoption name Skill Level value 19",
        "setoption name Skill Level Maximum Error value 0", "setoption name Skill Level Probability value 122",
        "position fen rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", "go depth 6"})
    lib.cmd(c);
  // The bestmove line closes the answer, so once it is here the two lines expected before it are
  // too.
  const auto lines = WaitFor("bestmove ");
  ASSERT_GE(lines.size(), 3u);
  const size_t n = lines.size();
  EXPECT_EQ(lines[n - 3].rfind("moveOptions ", 0), 0u);
  EXPECT_EQ(lines[n - 2].rfind("moveScores ", 0), 0u);
  EXPECT_EQ(lines[n - 1].rfind("bestmove ", 0), 0u);
  // Ten options, as MultiPV asked.
  int words = 0;
  // Each option follows one space after the leading keyword, so ten options make ten spaces.
  for (char ch : lines[n - 3]) words += ch == ' ';
  EXPECT_EQ(words, 10);
  EXPECT_EQ(Count(lines, "info string"), 0) << "every command of the bridge is understood";
}

TEST_F(LibraryTest, HintSequenceStopsFirstAndEveryGoIsAnswered) {
  lib.cmd("position startpos");
  lib.cmd("go infinite");
  // An infinite search ends only on stop. The next position and go are sent without waiting for
  // its bestmove, as a host asking for a hint would do.
  lib.cmd("stop");
  lib.cmd("position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  lib.cmd("go depth 5");
  // Two searches, two answers; the second one for the second position.
  std::vector<std::string> lines;
  for (int i = 0; i < 200 && Count(lines, "bestmove ") < 2; ++i) lines = WaitFor("bestmove ", 1);
  lines = WaitFor("bestmove ");
  // WaitFor is satisfied by the first bestmove and returns at once from then on, so the second is
  // polled for: 100 rounds of 50 ms, about 5 seconds at most.
  for (int i = 0; i < 100 && Count(lines, "bestmove ") < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(gMutex);
    lines = gLines;
  }
  EXPECT_EQ(Count(lines, "bestmove "), 2);
  // The stopped search must list its options as well, not just its move.
  EXPECT_EQ(Count(lines, "moveOptions"), 2);
}

TEST_F(LibraryTest, EchoAndBadInputAreSafe) {
  lib.echo("hello from the host");
  lib.cmd(nullptr);
  lib.cmd("");
  lib.cmd("position startpos moves e2e5");
  lib.cmd("go depth banana");  // the bad parameter is refused, the search still answers
  // Ends the search from the line above, so that it does not run on into the next test.
  lib.cmd("stop");
  lib.cmd("isready");
  // Waiting for readyok relies on the replies to the earlier commands having been delivered before
  // it.
  const auto lines = WaitFor("readyok");
  EXPECT_EQ(Count(lines, "hello from the host"), 1);
  EXPECT_EQ(Count(lines, "info string illegal move e2e5"), 1);
  EXPECT_EQ(Count(lines, "info string go depth needs a number"), 1);
}

TEST_F(LibraryTest, QuitThenInitStartsAgain) {
  lib.cmd("quit");
  lib.cmd("isready");  // after quit: dropped
  // An absent reply cannot be waited for, so this allows a wrong one time to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    // The lock is confined to this block: Collect and WaitFor take the same non-recursive mutex,
    // so holding it any longer would block them.
    std::lock_guard<std::mutex> lock(gMutex);
    EXPECT_EQ(Count(gLines, "readyok"), 0);
  }
  lib.init();
  lib.cmd("isready");
  EXPECT_EQ(Count(WaitFor("readyok"), "readyok"), 1);
  lib.shutdown();
  lib.shutdown();  // twice is harmless
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // Drops the earlier readyok; otherwise the last WaitFor would return on it at once and the
    // count could reach two.
    gLines.clear();
  }
  // Also leaves the engine running for the suite's tear-down, which calls shutdown again.
  lib.init();
  lib.cmd("isready");
  EXPECT_EQ(Count(WaitFor("readyok"), "readyok"), 1);
}

}  // namespace
