/*
 * Splits each UCI command line into words, acts on the first one and answers through Emit. The go,
 * perft and bench paths start one worker thread and return at once; the worker prints the result
 * itself. Commands change the position, the options and the hash table only after StopSearch has
 * joined that worker, which is why these need no lock. Command and WaitForSearch must be called
 * from one thread, since the worker handle itself is unguarded.
 */
#include "UciEngine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>

#include "Bench.h"
#include "SearchParams.h"

namespace aai {

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::string w;
  for (char c : line) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!w.empty()) words.push_back(std::move(w));
      // A moved-from string has an unspecified value, so it must be emptied before the next word.
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(std::move(w));
  return words;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Echo of outside text in an info line: printable characters only, and not too long.
std::string Printable(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (r.size() >= 60) {
      r += "...";
      break;
    }
    r += (c >= 32 && c < 127) ? c : '?';
  }
  return r;
}

// The shape of a move in coordinates ("e2e4", "e7e8q"), which no go keyword has.
bool IsMoveWord(const std::string& w) {
  const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
  const auto rank = [](char c) { return c >= '1' && c <= '8'; };
  if (w.size() != 4 && w.size() != 5) return false;
  if (!file(w[0]) || !rank(w[1]) || !file(w[2]) || !rank(w[3])) return false;
  return w.size() == 4 || std::string_view("nbrq").find(w[4]) != std::string_view::npos;
}

// True only if the whole word is a number that fits 64 bits. After false, value must not be used:
// "12x" fails but has already written 12.
bool ParseInt(const std::string& s, int64_t& value) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, value);
  return ec == std::errc() && p == e;
}

// One row serves both the announcement in HandleUci and the clamping in HandleSetOption. def is
// only announced, never applied, so it has to agree with the value the engine starts with; for
// Hash that is the constructor's initialHashMb.
struct SpinOption {
  const char* name;
  int def, min, max;
};

// A new row also needs its branch in HandleSetOption, or its value is accepted without effect.
// Threads has none, since its range leaves 1 as the only value.
constexpr SpinOption SPIN_OPTIONS[] = {
    {"Hash", 16, 1, 4096},
    {"Threads", 1, 1, 1},
    {"MultiPV", 1, 1, 256},
    {"Contempt", 0, -100, 100},
    {"Skill Level", 20, 0, 20},
    {"Skill Level Maximum Error", 0, 0, 100},
    {"Skill Level Probability", 128, 0, 128},
    {"Slow Mover", 100, 10, 1000},
    {"Random Seed", 0, 0, 2147483647},
};

}  // namespace

// Falls from 10 at level 0 to 0 at level 20. Levels 3, 4 and 5 give 8.5, 8 and 7.5, which all
// round to 8.
int DefaultSkillMaxError(int level) {
  const int a = std::clamp(level, 0, 20);
  return int(std::nearbyint(10.0 - 0.5 * a));  // the default rounding mode sends halves to even
}

int DefaultSkillProbability(int level) {
  const int a = std::clamp(level, 0, 20);
  return int(std::nearbyint(a * 6.35 + 1.0));
}

UciEngine::UciEngine(Output out, int initialHashMb)
    : output(std::move(out)), search(std::make_unique<Search>(tt)), hashMb(initialHashMb) {
  tt.Resize(size_t(hashMb));
}

// Destroying a joinable std::thread terminates the program, and the worker uses members of this
// object until it ends.
UciEngine::~UciEngine() { StopSearch(); }

// The lock is held during the callback, so the callback must not call Emit again, directly or
// through Command. It covers one line only: a readyok may fall between two lines of the worker.
void UciEngine::Emit(const std::string& line) {
  std::lock_guard<std::mutex> lock(outputMutex);
  if (output) output(line);
}

// Returns after the worker has printed its answer. A worker that finished by itself is still
// joinable and is joined here too, because assigning a new thread over it would terminate the
// program. stop is reset only after the join, so that the worker cannot miss it; StartPerft and
// StartBench rely on finding it false.
void UciEngine::StopSearch() {
  if (worker.joinable()) {
    stop = true;
    ponder = false;
    worker.join();
  }
  stop = false;
  searching = false;
}

void UciEngine::WaitForSearch() {
  if (worker.joinable()) worker.join();
  searching = false;
}

bool UciEngine::Command(const std::string& line) {
  const std::vector<std::string> words = Split(line);
  if (words.empty()) return true;
  const std::string& cmd = words[0];
  // Commands that may arrive while a search runs and must not wait for it.
  if (cmd == "isready") {
    Emit("readyok");
    return true;
  }
  if (cmd == "stop") {
    StopSearch();
    return true;
  }
  if (cmd == "ponderhit") {
    ponder = false;
    return true;
  }
  if (cmd == "quit") {
    StopSearch();
    return false;
  }
  if (cmd == "uci") {
    HandleUci();
    return true;
  }
  // Everything else changes state: a search still running is finished first (it answers).
  if (cmd == "ucinewgame" || cmd == "position" || cmd == "go" || cmd == "setoption" || cmd == "bench") StopSearch();
  if (cmd == "ucinewgame") {
    tt.Clear();
    search->Clear();
    position.SetStartPosition();
  } else if (cmd == "setoption") {
    HandleSetOption(words);
  } else if (cmd == "position") {
    HandlePosition(words);
  } else if (cmd == "go") {
    HandleGo(words);
  } else if (cmd == "bench") {
    int64_t depth = BENCH_DEPTH;
    if (words.size() > 1 && !ParseInt(words[1], depth)) {
      Emit("info string bench depth " + Printable(words[1]) + " is not a number");
      return true;
    }
    // Clamped as 64 bits before narrowing: 4294967297 becomes 120, where a plain cast to int would
    // give 1.
    StartBench(int(std::clamp<int64_t>(depth, 1, MAX_PLY - 8)));
  } else if (cmd == "d") {
    Emit("info string fen " + position.Fen());
  } else if (cmd == "debug" || cmd == "register") {
    // Accepted and ignored.
  } else {
    Emit("info string unknown command: " + Printable(cmd));
  }
  return true;
}

void UciEngine::HandleUci() {
  Emit("id name android-ai");
  Emit("id author the chess team");
  Emit("option name Ponder type check default false");
  for (const SpinOption& o : SPIN_OPTIONS)
    Emit("option name " + std::string(o.name) + " type spin default " + std::to_string(o.def) + " min " +
         std::to_string(o.min) + " max " + std::to_string(o.max));
#ifdef ANDROID_AI_TUNING
  for (const TunableParam& p : TUNABLE_PARAMS)
    Emit("option name " + std::string(p.name) + " type spin default " + std::to_string(params.*p.field) + " min " +
         std::to_string(p.min) + " max " + std::to_string(p.max));
#endif
  Emit("uciok");
}

void UciEngine::HandleSetOption(const std::vector<std::string>& words) {
  // setoption name <words...> [value <words...>]
  size_t i = 1;
  if (i >= words.size() || Lower(words[i]) != "name") {
    Emit("info string setoption without name");
    return;
  }
  std::string name, value;
  auto append = [](std::string& to, const std::string& w) {
    if (!to.empty()) to += ' ';
    to += w;
  };
  // For "setoption name Skill Level value 5" this gathers "Skill Level" and stops at "value"; the
  // next loop steps over that word and gathers "5". Without "value" the text stays empty, which
  // the checks below reject.
  for (++i; i < words.size() && Lower(words[i]) != "value"; ++i) append(name, words[i]);
  for (++i; i < words.size(); ++i) append(value, words[i]);
  const std::string key = Lower(name);
  if (key == "ponder") {
    const std::string v = Lower(value);
    if (v != "true" && v != "false") {
      Emit("info string invalid value for Ponder: " + Printable(value));
      return;
    }
    ponderOption = v == "true";
    return;
  }
  for (const SpinOption& o : SPIN_OPTIONS) {
    if (Lower(o.name) != key) continue;
    int64_t v = 0;
    if (!ParseInt(value, v)) {
      Emit("info string invalid value for " + std::string(o.name) + ": " + Printable(value));
      return;
    }
    const int c = int(std::clamp<int64_t>(v, o.min, o.max));
    if (c != v) Emit("info string " + std::string(o.name) + " limited to " + std::to_string(c));
    if (key == "hash") {
      hashMb = hashCap ? std::min(c, hashCap) : c;
      // Clearing a table the machine cannot hold would keep every later command waiting.
      const int spare = int(std::min<size_t>(SpareMemoryMegabytes(), size_t(o.max)));
      if (hashMb > spare) {
        hashMb = std::max(1, spare);
        Emit("info string Hash limited to " + std::to_string(hashMb) + " MB, the memory this machine can spare");
      }
      // Drops all stored entries, even at an unchanged size, and may settle for less than hashMb
      // when allocation fails.
      tt.Resize(size_t(hashMb));
    } else if (key == "multipv") {
      options.multiPV = c;
    } else if (key == "contempt") {
      // The division truncates toward zero: 100 becomes 25, and -3 to 3 become 0.
      options.contempt = c / 4;  // the option is in quarter centipawns of draw aversion
    } else if (key == "skill level") {
      options.skillLevel = c;
      // Setting the level overwrites both values, so a GUI that wants its own error or probability
      // must send them after it.
      options.skillMaxError = DefaultSkillMaxError(c);
      options.skillProbability = DefaultSkillProbability(c);
    } else if (key == "skill level maximum error") {
      options.skillMaxError = c;
    } else if (key == "skill level probability") {
      options.skillProbability = c;
    } else if (key == "slow mover") {
      options.slowMover = c;
    } else if (key == "random seed") {
      options.seed = uint64_t(c);
    }
    return;
  }
#ifdef ANDROID_AI_TUNING
  for (const TunableParam& p : TUNABLE_PARAMS) {
    if (Lower(p.name) != key) continue;
    int64_t v = 0;
    if (ParseInt(value, v))
      SetSearchParam(p, int(std::clamp<int64_t>(v, p.min, p.max)));
    else
      Emit("info string invalid value for " + std::string(p.name) + ": " + Printable(value));
    return;
  }
#endif
  Emit("info string unknown option: " + Printable(name));
}

// Builds a new Position and commits it at the end, so an invalid FEN or a missing keyword leaves
// the current one as it was. startpos sets nothing, relying on a new Position being the start
// position.
void UciEngine::HandlePosition(const std::vector<std::string>& words) {
  Position next;
  size_t i = 1;
  if (i < words.size() && words[i] == "startpos") {
    ++i;
  } else if (i < words.size() && words[i] == "fen") {
    std::string fen;
    for (++i; i < words.size() && words[i] != "moves"; ++i) {
      if (!fen.empty()) fen += ' ';
      fen += words[i];
    }
    if (!next.SetFen(fen)) {
      Emit("info string invalid fen, position ignored: " + Printable(fen));
      return;
    }
  } else {
    Emit("info string position needs startpos or fen");
    return;
  }
  if (i < words.size()) {
    if (words[i] != "moves") {
      Emit("info string unexpected word in position: " + Printable(words[i]));
    } else {
      for (++i; i < words.size(); ++i) {
        // Each move is read in the position the earlier ones led to. After "moves e2e4 e2e4 e7e5"
        // from the start only the first is played, and that position is kept.
        const Move m = next.ParseUciMove(words[i]);
        if (m == MOVE_NONE) {
          Emit("info string illegal move " + Printable(words[i]) + ", the moves after it are ignored");
          break;
        }
        next.DoMove(m);
      }
    }
  }
  position = std::move(next);
}

// Prints the node count under each root move, then the total: 20 moves of 1 node each for depth 1
// at the start position. stop is looked at between root moves, so a stopped run totals only the
// moves done.
void UciEngine::StartPerft(int depth) {
  searching = true;
  worker = std::thread([this, depth] {
    Position p = position;
    MoveList list;
    GenerateLegal(p, list);
    uint64_t total = 0;
    for (Move m : list) {
      if (stop.load()) break;
      p.DoMove(m);
      const uint64_t n = depth > 1 ? Perft(p, depth - 1) : 1;
      p.UndoMove(m);
      total += n;
      Emit(p.MoveToUci(m) + ": " + std::to_string(n));
    }
    Emit("");
    Emit("Nodes searched: " + std::to_string(total));
  });
}

void UciEngine::StartBench(int depth) {
  // Under the fuzz target's caps the bench stays short and small.
  if (nodeCap) depth = 1;
  const int benchHash = hashCap ? 1 : BENCH_HASH_MB;
  searching = true;
  worker = std::thread([this, depth, benchHash] {
    // The speed is nodes * 1000 / milliseconds: 50000 nodes in 250 ms print 200000. At 0 ms the
    // plain node count is printed, which avoids a division by zero.
    const BenchResult r = RunBench(depth, benchHash, stop, [this](const std::string& s) { Emit(s); });
    if (!r.complete) Emit("info string bench stopped");
    Emit("Nodes searched: " + std::to_string(r.nodes));
    Emit("Nodes/second: " + std::to_string(r.milliseconds > 0 ? r.nodes * 1000 / uint64_t(r.milliseconds) : r.nodes));
  });
}

// A limit with a bad number is reported and left out, and the search still starts with the others.
// perft differs: it ends the parsing at once, and without a valid depth nothing is started.
void UciEngine::HandleGo(const std::vector<std::string>& words) {
  SearchLimits limits;
  bool ponderSearch = false;
  // One answer for all unknown words of the command, however many there are.
  std::string unknown;
  size_t unknownCount = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Reads the word after the keyword and moves i past it. A bad word is passed too, or the loop
    // would take it for a parameter of its own. Callers use out only on true, as a failed parse
    // may have written to it.
    auto number = [&](int64_t& out, int64_t lo, int64_t hi) {
      if (i + 1 >= words.size() || !ParseInt(words[i + 1], out)) {
        Emit("info string go " + Printable(w) + " needs a number");
        if (i + 1 < words.size()) ++i;
        return false;
      }
      ++i;
      out = std::clamp(out, lo, hi);
      return true;
    };
    int64_t v = 0;
    if (w == "perft") {
      if (number(v, 1, 10)) {
        StartPerft(nodeCap ? std::min(int(v), 3) : int(v));
        return;
      }
      return;
    } else if (w == "depth") {
      if (number(v, 0, MAX_PLY - 8)) limits.depth = std::max<int>(1, int(v));  // 0 = the shallowest search
    } else if (w == "movetime") {
      if (number(v, 1, int64_t(1) << 40)) limits.movetime = v;
    } else if (w == "nodes") {
      if (number(v, 1, int64_t(1) << 50)) limits.nodes = uint64_t(v);
    } else if (w == "wtime") {
      if (number(v, 0, int64_t(1) << 40)) limits.time[WHITE] = v;
    } else if (w == "btime") {
      if (number(v, 0, int64_t(1) << 40)) limits.time[BLACK] = v;
    } else if (w == "winc") {
      if (number(v, 0, int64_t(1) << 40)) limits.inc[WHITE] = v;
    } else if (w == "binc") {
      if (number(v, 0, int64_t(1) << 40)) limits.inc[BLACK] = v;
    } else if (w == "movestogo") {
      if (number(v, 1, 1000)) limits.movestogo = int(v);
    } else if (w == "mate") {
      // A mate in n moves takes 2n - 1 plies, so this allows two more: mate 3 sets depth 7. The
      // largest, 50, gives 101, still within the range that depth accepts.
      if (number(v, 1, 50)) limits.depth = int(2 * v + 1);
    } else if (w == "infinite") {
      limits.infinite = true;
    } else if (w == "ponder") {
      ponderSearch = true;
    } else if (w == "searchmoves") {
      // The list ends at the first word that is not shaped like a move (the next keyword).
      bool listed = false;
      while (i + 1 < words.size() && IsMoveWord(words[i + 1])) {
        listed = true;
        const Move m = position.ParseUciMove(words[++i]);
        if (m == MOVE_NONE)
          Emit("info string searchmoves: " + Printable(words[i]) + " is not a legal move, left out");
        else if (!limits.searchMoves.Contains(m) && limits.searchMoves.size < 256)
          limits.searchMoves.Add(m);
      }
      if (listed && limits.searchMoves.size == 0)
        Emit("info string searchmoves: no legal move listed, searching all moves");
    } else {
      if (unknownCount++ < 8) unknown += (unknown.empty() ? "" : " ") + w;
    }
  }
  if (unknownCount > 0) {
    std::string line = "info string unknown go parameter";
    line += unknownCount > 1 ? "s (" + std::to_string(unknownCount) + "): " : ": ";
    Emit(line + Printable(unknown));
  }
  if (nodeCap && (!limits.nodes || limits.nodes > nodeCap)) {
    limits.nodes = nodeCap;
    limits.infinite = false;
    ponderSearch = false;
  }
  // The flags must be set before the thread starts, or the search could begin with old values.
  stop = false;
  ponder = ponderSearch;
  searching = true;
  // limits is captured by value because HandleGo returns while the worker runs. options is read
  // through this, which works because setoption joins the worker before changing it.
  worker = std::thread([this, limits] {
    Position p = position;
    const SearchResult r = search->Run(p, limits, options, stop, ponder, [this](const std::string& s) { Emit(s); });
    std::string moves = "moveOptions", scores = "moveScores";
    // The n-th score belongs to the n-th move. Both lines go out before bestmove, which ends the
    // answer to go.
    for (const Candidate& c : r.candidates) {
      moves += " " + p.MoveToUci(c.move);
      scores += " " + std::to_string(c.score);
    }
    Emit(moves);
    Emit(scores);
    std::string best = "bestmove " + p.MoveToUci(r.bestMove);
    if (r.ponderMove != MOVE_NONE) best += " ponder " + p.MoveToUci(r.ponderMove);
    Emit(best);
  });
}

}  // namespace aai
