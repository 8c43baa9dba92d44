// Adds the engine's own search score to tuning data: each "FEN | result" line is searched afresh
// at a fixed node count and written as "FEN | result | score" (White's side). A score is a far
// less noisy label than the end of one game, and rescoring positions already played is many
// times cheaper than playing new games for them.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Search.h"
#include "TuneData.h"

namespace {

struct Config {
  std::string in, out;
  int threads = 6;
  uint64_t nodes = 8000;
};

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--in")
      c.in = v;
    else if (k == "--out")
      c.out = v;
    else if (k == "--threads")
      c.threads = std::max(1, std::atoi(v.c_str()));
    else if (k == "--nodes")
      c.nodes = std::strtoull(v.c_str(), nullptr, 10);
    else
      return false;
  }
  return argc % 2 == 1 && !c.in.empty() && !c.out.empty();
}

// Searches the lines the threads take in turn into out (empty for lines it cannot read).
void Rescore(const Config& cfg, const std::vector<std::string>& lines, std::vector<std::string>& out,
             std::atomic<size_t>& next) {
  aai::TranspositionTable tt;
  tt.Resize(8);
  aai::Search search{tt};
  const aai::SearchLimits limits{.depth = 0,
                                 .movetime = 0,
                                 .nodes = cfg.nodes,
                                 .time = {-1, -1},
                                 .inc = {0, 0},
                                 .movestogo = 0,
                                 .infinite = false,
                                 .searchMoves = {}};
  const aai::SearchOptions options;
  std::atomic<bool> stop{false}, ponder{false};
  const aai::Search::Output silent = [](const std::string&) {};
  aai::Position pos;
  for (size_t i; (i = next.fetch_add(1)) < lines.size();) {
    auto p = aai::ParseLabeled(lines[i]);
    if (!p || !pos.SetFen(p->fen)) continue;
    // Each position by itself, as the static evaluation will see it.
    tt.Clear();
    search.Clear();
    const aai::SearchResult r = search.Run(pos, limits, options, stop, ponder, silent);
    if (r.candidates.empty()) continue;
    const int score = r.candidates[0].score;
    if (std::abs(score) >= aai::VALUE_MATE_IN_MAX_PLY) continue;
    p->scored = true;
    p->score = pos.SideToMove() == aai::WHITE ? score : -score;
    out[i] = aai::FormatLabeled(*p);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Config cfg;
  if (!ParseArgs(argc, argv, cfg)) {
    std::fprintf(stderr, "usage: android-ai-rescore --in FILE --out FILE [--threads N] [--nodes N]\n");
    return 2;
  }
  aai::InitEngineTables();
  std::ifstream in(cfg.in);
  if (!in) {
    std::perror(cfg.in.c_str());
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  std::vector<std::string> out(lines.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < cfg.threads; ++t) pool.emplace_back([&] { Rescore(cfg, lines, out, next); });
  for (auto& t : pool) t.join();
  std::ofstream file(cfg.out);
  long written = 0;
  for (const std::string& line : out)
    if (!line.empty()) {
      file << line << '\n';
      ++written;
    }
  std::fprintf(stderr, "%ld of %zu positions scored into %s\n", written, lines.size(), cfg.out.c_str());
  return file ? 0 : 1;
}
