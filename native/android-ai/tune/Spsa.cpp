// android-ai-spsa: tunes the search constants (SearchParams.h) together by simultaneous
// perturbation. Each iteration moves every constant by +c or -c at random, plays a batch of games
// between the two resulting engines with the match tool (each opening with both colours), and
// steps the constants along the perturbation by the batch's result. The engine must be a tuning
// build (ANDROID_AI_TUNING), which takes the constants as UCI options.
//
// usage: android-ai-spsa --engine PATH --match PATH --openings FILE --log FILE
//          [--iterations N] [--games N] [--nodes N] [--concurrency N] [--rate R] [--step-scale S]
//          [--seed N] [--resume]
//
// The log gets one line per iteration (iteration, wins, draws, losses of the "+" side, then every
// constant's current value), so a stopped run loses nothing; --resume goes on from its last line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SearchParams.h"

namespace {

using aai::TUNABLE_PARAMS;
constexpr size_t PARAM_COUNT = std::size(TUNABLE_PARAMS);

struct Settings {
  std::string engine, match, openings, log;
  int iterations = 400, games = 24, nodes = 10000, concurrency = 6;
  double rate = 0.008;   // the final step per unit of result, in units of c squared
  double stepScale = 1;  // scales every constant's step, e.g. below 1 for a second round
  uint64_t seed = 1;
  bool resume = false;
};

struct BatchResult {
  int wins = 0, draws = 0, losses = 0;
  bool ok = false;
};

std::vector<std::string> ReadOpenings(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// Values the engines see: rounded and kept in range.
int EngineValue(const aai::TunableParam& param, double v) {
  return std::clamp(int(std::lround(v)), param.min, param.max);
}

std::string Options(int side, const std::vector<double>& values) {
  std::string s;
  for (size_t i = 0; i < PARAM_COUNT; ++i)
    s += " --option" + std::to_string(side) + " " + TUNABLE_PARAMS[i].name + "=" +
         std::to_string(EngineValue(TUNABLE_PARAMS[i], values[i]));
  return s;
}

// Plays one batch with the match tool and reads its summary line ("..., +W =D -L, score ...").
BatchResult PlayBatch(const Settings& s, const std::string& openingsFile, const std::vector<double>& plus,
                      const std::vector<double>& minus) {
  const std::string cmd = s.match + " --engine1 " + s.engine + " --name1 plus --engine2 " + s.engine +
                          " --name2 minus" + Options(1, plus) + Options(2, minus) + " --nodes " +
                          std::to_string(s.nodes) + " --games " + std::to_string(s.games) + " --concurrency " +
                          std::to_string(s.concurrency) + " --openings " + openingsFile + " --pgn /dev/null";
  BatchResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe)) {
    const std::string line = buf;
    const size_t at = line.find(" games, +");
    if (line.rfind("plus vs minus:", 0) == 0 && at != std::string::npos)
      r.ok = std::sscanf(line.c_str() + at, " games, +%d =%d -%d", &r.wins, &r.draws, &r.losses) == 3;
  }
  return pclose(pipe) == 0 ? r : BatchResult{};
}

// Restores the values and the iteration count from the log's last line; 0 when there is none.
int Resume(const std::string& path, std::vector<double>& theta) {
  std::ifstream in(path);
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') last = line;
  if (last.empty()) return 0;
  std::istringstream row(last);
  int iteration = 0, w = 0, d = 0, l = 0;
  row >> iteration >> w >> d >> l;
  for (double& v : theta) row >> v;
  return row ? iteration : 0;
}

bool ParseArgs(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resume") {
      s.resume = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--engine")
      s.engine = v;
    else if (a == "--match")
      s.match = v;
    else if (a == "--openings")
      s.openings = v;
    else if (a == "--log")
      s.log = v;
    else if (a == "--iterations")
      s.iterations = std::stoi(v);
    else if (a == "--games")
      s.games = std::stoi(v);
    else if (a == "--nodes")
      s.nodes = std::stoi(v);
    else if (a == "--concurrency")
      s.concurrency = std::stoi(v);
    else if (a == "--rate")
      s.rate = std::stod(v);
    else if (a == "--step-scale")
      s.stepScale = std::stod(v);
    else if (a == "--seed")
      s.seed = std::stoull(v);
    else
      return false;
  }
  return !s.engine.empty() && !s.match.empty() && !s.openings.empty() && !s.log.empty() && s.iterations > 0 &&
         s.games >= 2 && s.games % 2 == 0 && s.stepScale > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  bool parsed = false;
  try {
    parsed = ParseArgs(argc, argv, s);
  } catch (const std::exception&) {  // a number that does not read
  }
  if (!parsed) {
    std::cerr << "usage: android-ai-spsa --engine PATH --match PATH --openings FILE --log FILE\n"
                 "         [--iterations N] [--games N (even)] [--nodes N] [--concurrency N] [--rate R]\n"
                 "         [--step-scale S] [--seed N] [--resume]\n";
    return 2;
  }
  const std::vector<std::string> openings = ReadOpenings(s.openings);
  if (openings.empty()) {
    std::cerr << "no openings in " << s.openings << "\n";
    return 1;
  }
  const aai::SearchParams defaults;
  std::vector<double> theta(PARAM_COUNT);
  for (size_t i = 0; i < PARAM_COUNT; ++i) theta[i] = defaults.*TUNABLE_PARAMS[i].field;
  const int done = s.resume ? Resume(s.log, theta) : 0;
  std::ofstream log(s.log, s.resume ? std::ios::app : std::ios::trunc);
  if (!s.resume) {
    log << "# iteration wins draws losses";
    for (const auto& param : TUNABLE_PARAMS) log << ' ' << param.name;
    log << '\n';
  }

  // The usual gain schedules: c_k = c / k^0.101 and a_k = a / (A + k)^0.602, with c and a set so
  // that the last iteration perturbs by each constant's (scaled) step and moves by rate * step^2
  // per unit.
  const double N = s.iterations, A = 0.1 * N;
  std::mt19937_64 rng(s.seed + uint64_t(done));
  const std::string openingsFile = s.log + ".openings";
  const int pairs = s.games / 2;
  for (int k = done + 1; k <= s.iterations; ++k) {
    std::vector<double> plus(PARAM_COUNT), minus(PARAM_COUNT), c(PARAM_COUNT), sign(PARAM_COUNT);
    for (size_t i = 0; i < PARAM_COUNT; ++i) {
      const auto& param = TUNABLE_PARAMS[i];
      c[i] = s.stepScale * param.step * std::pow(N / k, 0.101);
      sign[i] = (rng() & 1) ? 1.0 : -1.0;
      plus[i] = std::clamp(theta[i] + c[i] * sign[i], double(param.min), double(param.max));
      minus[i] = std::clamp(theta[i] - c[i] * sign[i], double(param.min), double(param.max));
    }
    {
      std::ofstream out(openingsFile, std::ios::trunc);
      for (int p = 0; p < pairs; ++p) out << openings[(size_t(k - 1) * pairs + size_t(p)) % openings.size()] << '\n';
    }
    const BatchResult r = PlayBatch(s, openingsFile, plus, minus);
    if (!r.ok) {
      std::cerr << "iteration " << k << ": the match failed\n";
      return 1;
    }
    const double result = r.wins - r.losses;
    for (size_t i = 0; i < PARAM_COUNT; ++i) {
      const auto& param = TUNABLE_PARAMS[i];
      const double step = s.stepScale * param.step;
      const double a = s.rate * step * step * std::pow(A + N, 0.602);
      const double ak = a / std::pow(A + k, 0.602);
      theta[i] = std::clamp(theta[i] + ak / c[i] * result * sign[i], double(param.min), double(param.max));
    }
    log << k << ' ' << r.wins << ' ' << r.draws << ' ' << r.losses;
    for (double v : theta) log << ' ' << v;
    log << std::endl;
    std::printf("iteration %d: +%d =%d -%d\n", k, r.wins, r.draws, r.losses);
    std::fflush(stdout);
  }
  std::printf("\n%-20s %8s %8s\n", "constant", "default", "tuned");
  for (size_t i = 0; i < PARAM_COUNT; ++i)
    std::printf("%-20s %8d %8d\n", TUNABLE_PARAMS[i].name, defaults.*TUNABLE_PARAMS[i].field,
                EngineValue(TUNABLE_PARAMS[i], theta[i]));
  return 0;
}
