// The search's signature: the bench's node count is pinned, so a change that alters what the
// search visits shows here. If the change is meant, run "android-ai-uci bench" and put its
// "Nodes searched" here in the same commit.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Bench.h"
#include "UciEngine.h"

namespace {

constexpr uint64_t PINNED_BENCH_NODES = 1014980;

TEST(Bench, NodeCountIsPinned) {
  std::atomic<bool> stop{false};
  std::vector<std::string> lines;
  const aai::BenchResult r =
      aai::RunBench(aai::BENCH_DEPTH, aai::BENCH_HASH_MB, stop, [&](const std::string& s) { lines.push_back(s); });
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(lines.size(), 40u);  // each position with one line of play and with ten
  EXPECT_EQ(r.nodes, PINNED_BENCH_NODES) << "the search visits other nodes than before; if that is meant, pin "
                                         << r.nodes;
}

TEST(Bench, TheCommandRepeatsItsCountAndRefusesABadDepth) {
  std::mutex mutex;
  std::vector<std::string> lines;
  aai::UciEngine engine([&](const std::string& s) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(s);
  });
  auto total = [&] {
    engine.WaitForSearch();
    std::lock_guard<std::mutex> lock(mutex);
    std::string found;
    for (const std::string& l : lines)
      if (l.rfind("Nodes searched: ", 0) == 0) found = l;
    lines.clear();
    return found;
  };
  // Whatever the engine did before, the same bench gives the same count.
  engine.Command("bench 4");
  const std::string first = total();
  engine.Command("setoption name Hash value 1");
  engine.Command("position startpos moves e2e4");
  engine.Command("go depth 6");
  engine.Command("bench 4");
  EXPECT_EQ(total(), first);
  EXPECT_NE(first, "Nodes searched: 0");
  std::atomic<bool> stop{false};
  EXPECT_EQ(first, "Nodes searched: " +
                       std::to_string(aai::RunBench(4, aai::BENCH_HASH_MB, stop, [](const std::string&) {}).nodes));
  engine.Command("bench deep");
  engine.WaitForSearch();
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "info string bench depth deep is not a number");
}

}  // namespace
