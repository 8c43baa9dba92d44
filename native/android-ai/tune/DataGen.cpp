// Self-play data for fitting the evaluation: games at a fixed node count per move from random
// openings, writing quiet positions with the game's result and the search's score there
// ("FEN | 1.0 | 35", both from White's view).
// Node limits instead of time make a run repeatable from its seed.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Search.h"
#include "TuneData.h"

namespace {

struct Config {
  std::string out = "/work/tune-data/positions.txt";
  int games = 1000;
  int threads = 6;
  uint64_t nodes = 8000;
  uint64_t seed = 1;
  int randomPlies = 8;
  int openingLimit = 150;  // cp: starts scored beyond this are dropped
};

// The next number of the engine's generator from x, leaving x as it is.
uint64_t Mix(uint64_t x) { return aai::NextRandom(x); }

// A position is kept only when the static evaluation can be right about it: no check, no
// capture or promotion as the best move, and no capture that wins material at once.
bool IsQuiet(const aai::Position& pos, aai::Move best) {
  if (pos.InCheck() || pos.IsNoisy(best)) return false;
  aai::MoveList noisy;
  aai::GenerateLegal(pos, noisy, aai::GEN_NOISY);
  for (aai::Move m : noisy)
    if (pos.SeeGe(m, 1)) return false;
  return true;
}

class Generator {
 public:
  explicit Generator(const Config& c) : cfg(c) { tt.Resize(8); }

  // Plays game number g; returns its quiet positions with the result, empty for a dropped start.
  std::vector<aai::LabeledPosition> Play(uint64_t g) {
    uint64_t rng = Mix(cfg.seed * 1000003ULL + g);
    aai::Position pos;
    pos.SetStartPosition();
    for (int i = 0; i < cfg.randomPlies; ++i) {
      aai::MoveList list;
      aai::GenerateLegal(pos, list);
      if (list.size == 0) return {};
      rng = Mix(rng);
      pos.DoMove(list.moves[rng % uint64_t(list.size)]);
    }
    tt.Clear();
    search.Clear();
    std::vector<aai::LabeledPosition> kept;
    double result = 0.5;
    int winPlies = 0, drawPlies = 0;
    for (int ply = 0;; ++ply) {
      aai::MoveList list;
      aai::GenerateLegal(pos, list);
      if (list.size == 0) {
        result = pos.InCheck() ? (pos.SideToMove() == aai::WHITE ? 0.0 : 1.0) : 0.5;
        break;
      }
      if (pos.IsFiftyMoveDraw() || pos.IsRepetition(0) || pos.IsInsufficientMaterial() || ply >= 400) break;
      const aai::SearchResult r = search.Run(pos, limits, options, stop, ponder, silent);
      const int score = r.candidates.empty() ? 0 : r.candidates[0].score;
      if (ply == 0 && std::abs(score) > cfg.openingLimit) return {};
      // Adjudication: a large score on several plies in a row, or a long dead level stretch.
      const int white = pos.SideToMove() == aai::WHITE ? score : -score;
      winPlies = std::abs(score) >= 1000 ? winPlies + 1 : 0;
      drawPlies = std::abs(score) <= 8 && ply >= 60 ? drawPlies + 1 : 0;
      if (winPlies >= 6) {
        result = white > 0 ? 1.0 : 0.0;
        break;
      }
      if (drawPlies >= 12) break;
      if (std::abs(score) < aai::VALUE_MATE_IN_MAX_PLY && IsQuiet(pos, r.bestMove))
        kept.push_back({pos.Fen(), 0.5, true, white});
      pos.DoMove(r.bestMove);
    }
    for (auto& p : kept) p.result = result;
    return kept;
  }

 private:
  const Config& cfg;
  aai::TranspositionTable tt;
  aai::Search search{tt};
  aai::SearchLimits limits{.depth = 0,
                           .movetime = 0,
                           .nodes = cfg.nodes,
                           .time = {-1, -1},
                           .inc = {0, 0},
                           .movestogo = 0,
                           .infinite = false,
                           .searchMoves = {}};
  aai::SearchOptions options;
  std::atomic<bool> stop{false}, ponder{false};
  aai::Search::Output silent = [](const std::string&) {};
};

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--out")
      c.out = v;
    else if (k == "--games")
      c.games = std::atoi(v.c_str());
    else if (k == "--threads")
      c.threads = std::max(1, std::atoi(v.c_str()));
    else if (k == "--nodes")
      c.nodes = std::strtoull(v.c_str(), nullptr, 10);
    else if (k == "--seed")
      c.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (k == "--random-plies")
      c.randomPlies = std::atoi(v.c_str());
    else
      return false;
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Config cfg;
  if (!ParseArgs(argc, argv, cfg)) {
    std::fprintf(stderr,
                 "usage: android-ai-datagen [--out FILE] [--games N] [--threads N] [--nodes N] [--seed N] "
                 "[--random-plies N]\n");
    return 2;
  }
  aai::InitEngineTables();
  std::FILE* f = std::fopen(cfg.out.c_str(), "w");
  if (!f) {
    std::perror(cfg.out.c_str());
    return 1;
  }
  std::atomic<int> next{0};
  std::mutex lock;
  long written = 0, played = 0;
  auto work = [&] {
    Generator gen(cfg);
    for (int g; (g = next.fetch_add(1)) < cfg.games;) {
      const auto positions = gen.Play(uint64_t(g));
      std::lock_guard<std::mutex> guard(lock);
      for (const auto& p : positions) std::fputs((aai::FormatLabeled(p) + "\n").c_str(), f);
      written += long(positions.size());
      if (!positions.empty()) ++played;
      if ((g + 1) % 500 == 0)
        std::fprintf(stderr, "%d games started, %ld played, %ld positions\n", g + 1, played, written);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < cfg.threads; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  std::fclose(f);
  std::fprintf(stderr, "%ld games played, %ld positions in %s\n", played, written, cfg.out.c_str());
  return 0;
}
