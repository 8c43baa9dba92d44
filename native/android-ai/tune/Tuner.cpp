// Fits the evaluation's weights to game results: finds the scale K that best maps the current
// evaluation to a win probability, then minimises the mean squared error of sigmoid(K * eval)
// against the results (or a blend of result and search score) over all weights at once with Adam,
// and writes EvalWeights.h.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EvalWeights.h"
#include "GoldenSection.h"
#include "QuietLeaf.h"
#include "TuneData.h"
#include "TuneSet.h"
#include "WeightsFile.h"

namespace {

using aai::TuneSet;

struct Config {
  std::vector<std::string> data;
  std::string out = "EvalWeights.h";
  int threads = 6;
  int epochs = 2000;
  double rate = 1.0;                // Adam step in centipawns
  int holdOut = 10;                 // every n-th block of 1000 lines (whole games, mostly) only measures the fit
  double l2 = 0;                    // pull towards the starting weights, per squared centipawn
  std::vector<std::string> frozen;  // sections (by a part of their name) kept as they are
  std::vector<std::string> only;    // when given, the only sections fitted
  double lambda = 0;                // share of the search score in the target of scored positions
  bool quietLeaf = false;           // trace the end of each position's capture sequence instead
  int maxScore = 0;                 // when positive, scored positions beyond it (decided games) are left out
};

bool InSection(int i, const std::vector<std::string>& parts) {
  for (const aai::WeightSection& sec : aai::WEIGHT_SECTIONS)
    if (i >= sec.start && i < sec.start + sec.size)
      for (const std::string& part : parts)
        if (std::string(sec.name).find(part) != std::string::npos) return true;
  return false;
}

// Whether weight i stays at its starting value.
bool Frozen(const Config& cfg, int i) {
  return InSection(i, cfg.frozen) || (!cfg.only.empty() && !InSection(i, cfg.only));
}

double Sigmoid(double k, double e) { return 1.0 / (1.0 + std::exp(-k * e)); }

// Runs f(begin, end) over the items split among the threads.
template <class F>
void Parallel(size_t count, int threads, F f) {
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] { f(count * size_t(t) / size_t(threads), count * size_t(t + 1) / size_t(threads), t); });
  for (auto& th : pool) th.join();
}

double Error(const TuneSet& set, double k, const double* mg, const double* eg, int threads) {
  std::vector<double> sums(size_t(threads), 0.0);
  Parallel(set.items.size(), threads, [&](size_t b, size_t e, int t) {
    double s = 0;
    for (size_t i = b; i < e; ++i) {
      const double d = set.items[i].result - Sigmoid(k, set.Eval(set.items[i], mg, eg));
      s += d * d;
    }
    sums[size_t(t)] = s;
  });
  double total = 0;
  for (double s : sums) total += s;
  return total / double(set.items.size());
}

// Golden-section search of the scale on the starting weights.
double FitK(const TuneSet& set, const double* mg, const double* eg, int threads) {
  return aai::GoldenSectionMinimum(0.0005, 0.05, 40, [&](double k) { return Error(set, k, mg, eg, threads); });
}

bool Load(const Config& cfg, TuneSet& train, TuneSet& test) {
  std::vector<std::string> lines;
  for (const std::string& path : cfg.data) {
    std::ifstream in(path);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return false;
    }
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  }
  std::vector<TuneSet> trains(size_t(cfg.threads)), tests(size_t(cfg.threads));
  std::vector<long> bad(size_t(cfg.threads), 0), moved(size_t(cfg.threads), 0), dropped(size_t(cfg.threads), 0);
  Parallel(lines.size(), cfg.threads, [&](size_t b, size_t e, int t) {
    aai::Position pos;
    for (size_t i = b; i < e; ++i) {
      const auto p = aai::ParseLabeled(lines[i]);
      if (!p || !pos.SetFen(p->fen)) {
        ++bad[size_t(t)];
        continue;
      }
      if (cfg.maxScore > 0 && p->scored && std::abs(p->score) > cfg.maxScore) {
        ++dropped[size_t(t)];
        continue;
      }
      if (cfg.quietLeaf && PlayToQuietLeaf(pos) > 0) ++moved[size_t(t)];
      (i / 1000 % size_t(cfg.holdOut) == 0 ? tests : trains)[size_t(t)].Add(pos, p->result, p->scored, p->score);
    }
  });
  long badLines = 0, movedLines = 0, droppedLines = 0;
  for (int t = 0; t < cfg.threads; ++t) {
    train.Append(trains[size_t(t)]);
    test.Append(tests[size_t(t)]);
    badLines += bad[size_t(t)];
    movedLines += moved[size_t(t)];
    droppedLines += dropped[size_t(t)];
  }
  std::fprintf(stderr,
               "%zu training and %zu test positions, %ld lines not read, %ld beyond the score limit, %ld moved to "
               "their quiet leaf\n",
               train.items.size(), test.items.size(), badLines, droppedLines, movedLines);
  return !train.items.empty() && !test.items.empty();
}

void Tune(const Config& cfg, const TuneSet& set, const TuneSet& test, double k, std::vector<double>& mg,
          std::vector<double>& eg) {
  const size_t n = aai::w::COUNT;
  // Rarely seen weights would otherwise wander on noise: each is pulled back to where it began.
  const std::vector<double> mg0 = mg, eg0 = eg;
  std::vector<double> m1(2 * n, 0), m2(2 * n, 0);
  const double beta1 = 0.9, beta2 = 0.999;
  std::vector<std::vector<double>> grads(size_t(cfg.threads), std::vector<double>(2 * n));
  std::vector<bool> frozen(n);
  for (size_t i = 0; i < n; ++i) frozen[i] = Frozen(cfg, int(i));
  double bestError = Error(test, k, mg.data(), eg.data(), cfg.threads);
  std::vector<double> bestMg = mg, bestEg = eg;
  for (int epoch = 1; epoch <= cfg.epochs; ++epoch) {
    Parallel(set.items.size(), cfg.threads, [&](size_t b, size_t e, int t) {
      std::vector<double>& g = grads[size_t(t)];
      std::fill(g.begin(), g.end(), 0.0);
      for (size_t i = b; i < e; ++i) {
        const TuneSet::Item& item = set.items[i];
        const double s = Sigmoid(k, set.Eval(item, mg.data(), eg.data()));
        const double d = -2 * (item.result - s) * s * (1 - s) * k;
        set.AddGradient(item, mg.data(), eg.data(), d, g.data());
      }
    });
    const double scale = 1.0 / double(set.items.size());
    const double correction1 = 1 - std::pow(beta1, epoch), correction2 = 1 - std::pow(beta2, epoch);
    for (size_t i = 0; i < 2 * n; ++i) {
      if (frozen[i % n]) continue;
      double g = 0;
      for (const auto& part : grads) g += part[i];
      g = g * scale + 2 * cfg.l2 * (i < n ? mg[i] - mg0[i] : eg[i - n] - eg0[i - n]);
      m1[i] = beta1 * m1[i] + (1 - beta1) * g;
      m2[i] = beta2 * m2[i] + (1 - beta2) * g * g;
      const double step = cfg.rate * (m1[i] / correction1) / (std::sqrt(m2[i] / correction2) + 1e-12);
      (i < n ? mg[i] : eg[i - n]) -= step;
    }
    if (epoch % 50 == 0 || epoch == cfg.epochs) {
      const double testError = Error(test, k, mg.data(), eg.data(), cfg.threads);
      std::fprintf(stderr, "epoch %d: training error %.6f, test error %.6f\n", epoch,
                   Error(set, k, mg.data(), eg.data(), cfg.threads), testError);
      if (testError < bestError) {
        bestError = testError;
        bestMg = mg;
        bestEg = eg;
      }
    }
  }
  // Past the best fit to unseen games the weights only learn the training games by heart.
  mg = bestMg;
  eg = bestEg;
  std::fprintf(stderr, "kept the weights with test error %.6f\n", bestError);
}

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], v = argv[i + 1];
    if (key == "--data")
      c.data.push_back(v);
    else if (key == "--out")
      c.out = v;
    else if (key == "--threads")
      c.threads = std::max(1, std::atoi(v.c_str()));
    else if (key == "--epochs")
      c.epochs = std::max(1, std::atoi(v.c_str()));
    else if (key == "--rate")
      c.rate = std::atof(v.c_str());
    else if (key == "--l2")
      c.l2 = std::atof(v.c_str());
    else if (key == "--freeze")
      c.frozen.push_back(v);
    else if (key == "--only")
      c.only.push_back(v);
    else if (key == "--lambda")
      c.lambda = std::atof(v.c_str());
    else if (key == "--quiet-leaf")
      c.quietLeaf = v == "1";
    else if (key == "--max-score")
      c.maxScore = std::atoi(v.c_str());
    else
      return false;
  }
  return argc % 2 == 1 && !c.data.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Config cfg;
  if (!ParseArgs(argc, argv, cfg)) {
    std::fprintf(stderr,
                 "usage: android-ai-tune --data FILE [--data FILE...] [--out EvalWeights.h] [--threads N] "
                 "[--epochs N] [--rate CP] [--l2 X] [--freeze SECTION...] [--only SECTION...] [--lambda X] "
                 "[--quiet-leaf 0|1] [--max-score CP]\n");
    return 2;
  }
  aai::InitEngineTables();
  TuneSet train, test;
  if (!Load(cfg, train, test)) return 1;
  std::vector<double> mg(aai::w::COUNT), eg(aai::w::COUNT);
  for (int i = 0; i < aai::w::COUNT; ++i) {
    mg[size_t(i)] = aai::EVAL_WEIGHTS[i].mg;
    eg[size_t(i)] = aai::EVAL_WEIGHTS[i].eg;
  }
  const double k = FitK(train, mg.data(), eg.data(), cfg.threads);
  std::fprintf(stderr, "K = %.6f per centipawn: training error %.6f, test error %.6f\n", k,
               Error(train, k, mg.data(), eg.data(), cfg.threads), Error(test, k, mg.data(), eg.data(), cfg.threads));
  if (cfg.lambda > 0) {
    train.Blend(k, cfg.lambda);
    test.Blend(k, cfg.lambda);
    std::fprintf(stderr, "lambda %.2f: training error %.6f, test error %.6f against the blended targets\n", cfg.lambda,
                 Error(train, k, mg.data(), eg.data(), cfg.threads), Error(test, k, mg.data(), eg.data(), cfg.threads));
  }
  Tune(cfg, train, test, k, mg, eg);
  std::vector<aai::Score> out(aai::w::COUNT);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {int(std::lround(mg[i])), int(std::lround(eg[i]))};
  char fit[160];
  std::snprintf(fit, sizeof fit, "Fitted to %zu positions of self-play (K = %.6f, lambda %.2f, %d epochs)",
                train.items.size(), k, cfg.lambda, cfg.epochs);
  // A partial fit says which sections it moved, so the table's origin stays readable.
  std::string note = fit;
  for (const std::string& part : cfg.only) note += "; only \"" + part + "\"";
  for (const std::string& part : cfg.frozen) note += "; kept \"" + part + "\"";
  std::ofstream(cfg.out) << aai::WeightsSource(out.data(), note + ".");
  std::fprintf(stderr, "wrote %s\n", cfg.out.c_str());
  return 0;
}
