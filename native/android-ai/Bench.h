// The search's signature: a fixed search over fixed positions whose total node count changes
// whenever a change alters what the search visits. The suite checks the count, so a change in
// search behaviour is always deliberate.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace aai {

// Twenty varied positions: openings, middle games, end games.
extern const char* const BENCH_POSITIONS[20];
constexpr int BENCH_DEPTH = 8;
constexpr int BENCH_HASH_MB = 16;

struct BenchResult {
  uint64_t nodes = 0;
  int64_t milliseconds = 0;
  bool complete = false;  // every position searched to the depth (not stopped)
};

// Searches each position to the depth at full strength, once with one line of play and once
// with the ten Hard and Master ask for at Skill Level 19, each from a fresh table of
// hashMb megabytes and a fresh search, so the count depends on nothing but the code. Reports one
// line per search through out.
BenchResult RunBench(int depth, int hashMb, const std::atomic<bool>& stop,
                     const std::function<void(const std::string&)>& out);

}  // namespace aai
