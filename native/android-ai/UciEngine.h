// The UCI protocol adapter: turns command lines into searches and results into output lines.
// Searches run on a thread of their own so that "stop", "isready" and "quit" are answered at
// once. Output goes through one callback, serialised, from whichever engine thread produced it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Search.h"

namespace aai {

class UciEngine {
 public:
  using Output = std::function<void(const std::string&)>;
  explicit UciEngine(Output out, int initialHashMb = 16);
  ~UciEngine();
  UciEngine(const UciEngine&) = delete;
  UciEngine& operator=(const UciEngine&) = delete;

  // Handles one command line (without line break). Returns false once "quit" was handled.
  bool Command(const std::string& line);
  // Waits until a running search or perft has answered.
  void WaitForSearch();
  bool Searching() const { return searching.load(); }
  // Caps every search at this many nodes, perft at depth 3 and Hash at hashCapMb (0: no caps);
  // used by the fuzz target so that no input can make it run or allocate for long.
  void SetResourceCaps(uint64_t nodes, int hashCapMb) {
    nodeCap = nodes;
    hashCap = hashCapMb;
  }
  const Position& CurrentPosition() const { return position; }

 private:
  void Emit(const std::string& line);
  void StopSearch();
  void HandleUci();
  void HandleSetOption(const std::vector<std::string>& words);
  void HandlePosition(const std::vector<std::string>& words);
  void HandleGo(const std::vector<std::string>& words);
  void StartPerft(int depth);
  void StartBench(int depth);

  Output output;
  std::mutex outputMutex;
  TranspositionTable tt;
  std::unique_ptr<Search> search;
  Position position;
  SearchOptions options;
  int hashMb = 16;
  bool ponderOption = false;
  uint64_t nodeCap = 0;
  int hashCap = 0;
  std::thread worker;
  std::atomic<bool> stop{false};
  std::atomic<bool> ponder{false};
  std::atomic<bool> searching{false};
};

// Skill level defaults for the error and its probability, as derived from the level.
int DefaultSkillMaxError(int level);
int DefaultSkillProbability(int level);

}  // namespace aai
