// Trains the correction net (Net.h) on top of the hand-written evaluation: the hand-written value
// of each position is computed once, and the net is fitted so that sigmoid(K * (hce + net))
// matches a blend of the search's score and the game's result, with Adam on minibatches, a
// held-out part of the data choosing the epoch to keep. Writes the quantised NetWeights.h.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Evaluate.h"
#include "GoldenSection.h"
#include "NetFile.h"
#include "TuneData.h"

namespace {

using aai::FloatNet;
using aai::NET_HIDDEN;
using aai::NET_INPUTS;

struct Config {
  std::vector<std::string> data;
  std::string out = "NetWeights.h";
  int threads = 4;
  int epochs = 20;
  int batch = 16384;
  double rate = 0.001;  // Adam step of the hidden layer, in activation units
  double decay = 0.9;   // the step's factor per epoch
  double lambda = 1.0;  // share of the search score in the target
  double l2 = 0;        // weight decay per step, as a share of the step
  int holdOut = 10;     // every n-th block of 1000 lines only measures the fit
  int maxScore = 0;     // when positive, positions scored beyond it are left out
};

// One position: its pieces as features from White's side, the hand-written value and the target
// (both from the side to move's view).
struct Sample {
  aai::NetInput in;
  float hce;
  float result;
  float score;
  float target;
};

double Sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

template <class F>
void Parallel(size_t count, int threads, F f) {
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] { f(count * size_t(t) / size_t(threads), count * size_t(t + 1) / size_t(threads), t); });
  for (auto& th : pool) th.join();
}

// The complete lines of a file (a file still being written may end in a partial one).
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(text.substr(begin, end - begin));
  return lines;
}

bool Load(const Config& cfg, std::vector<Sample>& train, std::vector<Sample>& test) {
  std::vector<std::string> lines;
  for (const std::string& path : cfg.data) {
    std::vector<std::string> part = ReadLines(path);
    if (part.empty()) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return false;
    }
    std::fprintf(stderr, "%s: %zu lines\n", path.c_str(), part.size());
    for (auto& l : part) lines.push_back(std::move(l));
  }
  std::vector<std::vector<Sample>> trains(size_t(cfg.threads)), tests(size_t(cfg.threads));
  std::vector<long> bad(size_t(cfg.threads), 0);
  Parallel(lines.size(), cfg.threads, [&](size_t b, size_t e, int t) {
    aai::Position pos;
    for (size_t i = b; i < e; ++i) {
      const auto p = aai::ParseLabeled(lines[i]);
      if (!p || !pos.SetFen(p->fen) || (cfg.maxScore > 0 && p->scored && std::abs(p->score) > cfg.maxScore)) {
        ++bad[size_t(t)];
        continue;
      }
      Sample s{};
      s.in = aai::MakeNetInput(pos);
      const bool black = pos.SideToMove() == aai::BLACK;
      s.hce = float(aai::EvaluateHandwritten(pos));
      s.result = float(black ? 1 - p->result : p->result);
      s.score = p->scored ? float(black ? -p->score : p->score) : NAN;
      (i / 1000 % size_t(cfg.holdOut) == 0 ? tests : trains)[size_t(t)].push_back(s);
    }
  });
  long badLines = 0;
  for (int t = 0; t < cfg.threads; ++t) {
    train.insert(train.end(), trains[size_t(t)].begin(), trains[size_t(t)].end());
    test.insert(test.end(), tests[size_t(t)].begin(), tests[size_t(t)].end());
    badLines += bad[size_t(t)];
  }
  std::fprintf(stderr, "%zu training and %zu test positions, %ld lines left out\n", train.size(), test.size(),
               badLines);
  return !train.empty() && !test.empty();
}

// Mean squared error of sigmoid(k * hce) against the results.
double HceResultError(const std::vector<Sample>& set, double k) {
  double sum = 0;
  for (const Sample& s : set) sum += std::pow(s.result - Sigmoid(k * s.hce), 2);
  return sum / double(set.size());
}

double FitK(const std::vector<Sample>& set) {
  return aai::GoldenSectionMinimum(0.0005, 0.05, 60, [&](double k) { return HceResultError(set, k); });
}

// Mean squared error against the targets; `truncate` rounds the output as the engine does.
double Error(const FloatNet& net, const std::vector<Sample>& set, double k, int threads, bool truncate) {
  std::vector<double> sums(size_t(threads), 0.0);
  Parallel(set.size(), threads, [&](size_t b, size_t e, int t) {
    float hidden[2][NET_HIDDEN];
    double sum = 0;
    for (size_t i = b; i < e; ++i) {
      float y = aai::NetForward(net, set[i].in, hidden);
      if (truncate) y = std::trunc(y);
      sum += std::pow(set[i].target - Sigmoid(k * (set[i].hce + y)), 2);
    }
    sums[size_t(t)] = sum;
  });
  double total = 0;
  for (double s : sums) total += s;
  return total / double(set.size());
}

// The parameters of a FloatNet as one list for the optimiser, with their step scale and limit.
struct Param {
  float* value;
  float scale;
  float limit;
};

std::vector<Param> Params(FloatNet& net) {
  std::vector<Param> ps;
  // Limits keep every hidden sum (bias and 32 pieces) and every output weight inside int16.
  for (float& w : net.feature) ps.push_back({&w, 1, 2});
  for (float& w : net.featureBias) ps.push_back({&w, 1, 2});
  for (float& w : net.output) ps.push_back({&w, 100, 500});
  for (float& b : net.outputBias) ps.push_back({&b, 100, 1000});
  return ps;
}

// Gradient of the squared error by every parameter, in Params order, summed over the samples.
void AddGradient(const FloatNet& net, const Sample& s, double k, std::vector<float>& g) {
  float hidden[2][NET_HIDDEN];
  const float y = aai::NetForward(net, s.in, hidden);
  const double p = Sigmoid(k * (s.hce + y));
  const float dy = float(2 * (p - s.target) * p * (1 - p) * k);
  const size_t bucket = size_t(aai::OutputBucket(s.in.count));
  const size_t biasAt = size_t(NET_INPUTS) * NET_HIDDEN, outAt = biasAt + NET_HIDDEN + bucket * 2 * NET_HIDDEN,
               outBiasAt = biasAt + NET_HIDDEN + size_t(aai::NET_OUTPUT_BUCKETS) * 2 * NET_HIDDEN + bucket;
  g[outBiasAt] += dy;
  for (int q = 0; q < 2; ++q) {
    const aai::Color view = (q == 0) == bool(s.in.blackToMove) ? aai::BLACK : aai::WHITE;
    float dh[NET_HIDDEN];
    for (int j = 0; j < NET_HIDDEN; ++j) {
      const float h = hidden[q][j];
      g[outAt + size_t(q * NET_HIDDEN + j)] += dy * std::clamp(h, 0.0f, 1.0f);
      dh[j] = h > 0 && h < 1 ? dy * net.output[bucket * 2 * NET_HIDDEN + size_t(q * NET_HIDDEN + j)] : 0;
      g[biasAt + size_t(j)] += dh[j];
    }
    for (int i = 0; i < s.in.count; ++i) {
      float* gw = &g[size_t(aai::PerspectiveFeature(s.in, i, view)) * NET_HIDDEN];
      for (int j = 0; j < NET_HIDDEN; ++j) gw[j] += dh[j];
    }
  }
}

// The inputs of one king bucket; every bucket's weight is trained as a weight shared by all
// buckets plus the bucket's own, so that buckets seen rarely still learn from the others and
// weight decay pulls them towards the shared value rather than to zero.
constexpr size_t BUCKET_WEIGHTS = size_t(NET_INPUTS / aai::NET_KING_BUCKETS) * NET_HIDDEN;

// The net the engine sees: each bucket's own weights plus the shared ones.
FloatNet Compose(const FloatNet& own, const std::vector<float>& shared) {
  FloatNet net = own;
  for (size_t i = 0; i < net.feature.size(); ++i) net.feature[i] += shared[i % BUCKET_WEIGHTS];
  return net;
}

void Train(const Config& cfg, std::vector<Sample>& train, const std::vector<Sample>& test, double k, FloatNet& net) {
  // net comes in with every bucket alike: the shared part takes the weights, the buckets' own
  // parts start at zero.
  std::vector<float> shared(net.feature.begin(), net.feature.begin() + long(BUCKET_WEIGHTS));
  FloatNet own = net;
  std::fill(own.feature.begin(), own.feature.end(), 0.0f);
  std::vector<Param> ps = Params(own);
  const size_t n = ps.size();
  for (float& w : shared) ps.push_back({&w, 1, 2});
  std::vector<double> m1(ps.size(), 0), m2(ps.size(), 0);
  std::vector<std::vector<float>> grads(size_t(cfg.threads), std::vector<float>(n));
  std::vector<double> total(ps.size());
  const double beta1 = 0.9, beta2 = 0.999;
  std::mt19937_64 rng(12345);
  FloatNet best = net;
  double bestError = Error(aai::Dequantise(aai::Quantise(net)), test, k, cfg.threads, true);
  double rate = cfg.rate;
  long step = 0;
  for (int epoch = 1; epoch <= cfg.epochs; ++epoch) {
    std::shuffle(train.begin(), train.end(), rng);
    for (size_t start = 0; start < train.size(); start += size_t(cfg.batch)) {
      const size_t end = std::min(train.size(), start + size_t(cfg.batch));
      net = Compose(own, shared);
      Parallel(end - start, cfg.threads, [&](size_t b, size_t e, int t) {
        std::vector<float>& g = grads[size_t(t)];
        std::fill(g.begin(), g.end(), 0.0f);
        for (size_t i = start + b; i < start + e; ++i) AddGradient(net, train[i], k, g);
      });
      ++step;
      const double c1 = 1 - std::pow(beta1, double(step)), c2 = 1 - std::pow(beta2, double(step));
      const double inv = 1.0 / double(end - start);
      std::fill(total.begin(), total.end(), 0.0);
      for (size_t i = 0; i < n; ++i) {
        for (const auto& part : grads) total[i] += part[i];
        total[i] *= inv;
      }
      for (size_t i = 0; i < size_t(NET_INPUTS) * NET_HIDDEN; ++i) total[n + i % BUCKET_WEIGHTS] += total[i];
      for (size_t i = 0; i < ps.size(); ++i) {
        const double g = total[i];
        m1[i] = beta1 * m1[i] + (1 - beta1) * g;
        m2[i] = beta2 * m2[i] + (1 - beta2) * g * g;
        const double lr = rate * ps[i].scale;
        double v = *ps[i].value - lr * (m1[i] / c1) / (std::sqrt(m2[i] / c2) + 1e-10);
        v -= rate * cfg.l2 * v;
        *ps[i].value = float(std::clamp(v, double(-ps[i].limit), double(ps[i].limit)));
      }
    }
    rate *= cfg.decay;
    net = Compose(own, shared);
    const double testError = Error(net, test, k, cfg.threads, false);
    const double quantisedError = Error(aai::Dequantise(aai::Quantise(net)), test, k, cfg.threads, true);
    std::fprintf(stderr, "epoch %d: training error %.6f, test error %.6f (quantised %.6f)\n", epoch,
                 Error(net, train, k, cfg.threads, false), testError, quantisedError);
    if (quantisedError < bestError) {
      bestError = quantisedError;
      best = net;
    }
  }
  net = best;
  std::fprintf(stderr, "kept the net with quantised test error %.6f\n", bestError);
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
    else if (key == "--batch")
      c.batch = std::max(1, std::atoi(v.c_str()));
    else if (key == "--rate")
      c.rate = std::atof(v.c_str());
    else if (key == "--decay")
      c.decay = std::atof(v.c_str());
    else if (key == "--lambda")
      c.lambda = std::atof(v.c_str());
    else if (key == "--l2")
      c.l2 = std::atof(v.c_str());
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
                 "usage: android-ai-nettrain --data FILE [--data FILE...] [--out NetWeights.h] [--threads N] "
                 "[--epochs N] [--batch N] [--rate X] [--decay X] [--lambda X] [--l2 X] [--max-score CP]\n");
    return 2;
  }
  aai::InitEngineTables();
  std::vector<Sample> train, test;
  if (!Load(cfg, train, test)) return 1;
  const double k = FitK(train);
  for (auto* set : {&train, &test})
    for (Sample& s : *set)
      s.target =
          std::isnan(s.score) ? s.result : float(cfg.lambda * Sigmoid(k * s.score) + (1 - cfg.lambda) * s.result);
  FloatNet net;
  // Random hidden weights around the middle of the clipped range and zero output weights: the
  // net starts as no correction.
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<float> uniform(-0.15f, 0.15f);
  // Every set of inputs starts from the same weights, so that a king's view changes nothing until
  // the data says otherwise.
  for (size_t i = 0; i < BUCKET_WEIGHTS; ++i) net.feature[i] = uniform(rng);
  for (size_t i = BUCKET_WEIGHTS; i < net.feature.size(); ++i) net.feature[i] = net.feature[i % BUCKET_WEIGHTS];
  std::fill(net.featureBias.begin(), net.featureBias.end(), 0.5f);
  std::fprintf(stderr, "K = %.6f per centipawn; hand-written evaluation alone: training error %.6f, test error %.6f\n",
               k, Error(net, train, k, cfg.threads, false), Error(net, test, k, cfg.threads, false));
  Train(cfg, train, test, k, net);
  char note[200];
  std::snprintf(note, sizeof note, "Fitted to %zu positions (K = %.6f, lambda %.2f, %d epochs, rate %g, l2 %g).",
                train.size(), k, cfg.lambda, cfg.epochs, cfg.rate, cfg.l2);
  std::ofstream(cfg.out) << aai::NetSource(aai::Quantise(net), note);
  std::fprintf(stderr, "wrote %s\n", cfg.out.c_str());
  return 0;
}
