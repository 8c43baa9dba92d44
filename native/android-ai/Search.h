// The search: iterative deepening with aspiration windows over a principal-variation alpha-beta
// search, quiescence, and the skill-level move choice. One search runs at a time per Search.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MoveGen.h"
#include "TranspositionTable.h"

namespace aai {

struct SearchLimits {
  int depth = 0;         // 0: no depth limit
  int64_t movetime = 0;  // ms
  uint64_t nodes = 0;
  int64_t time[2] = {-1, -1};
  int64_t inc[2] = {0, 0};
  int movestogo = 0;
  bool infinite = false;
  MoveList searchMoves;  // when not empty, the root searches only these (legal) moves
};

struct SearchOptions {
  int multiPV = 1;
  int contempt = 0;  // draw value for the engine's side, centipawns
  int skillLevel = 20;
  int skillMaxError = 0;       // in steps of SKILL_ERROR_STEP centipawns
  int skillProbability = 128;  // out of 128: chance of playing the best move
  int slowMover = 100;         // percent of the normal time allotment
  uint64_t seed = 0;
};

// Skill levels below 20 cap the search (depth, and below 19 nodes) and pick among the best few
// candidates with a bounded, mostly small error.
constexpr int SKILL_ERROR_STEP = 15;
constexpr int SKILL_CANDIDATES = 4;
int SkillDepthCap(int skillLevel);
uint64_t SkillNodeCap(int skillLevel);  // 0: no cap

struct Candidate {
  Move move = MOVE_NONE;
  int score = 0;
};

struct SearchResult {
  Move bestMove = MOVE_NONE;
  Move ponderMove = MOVE_NONE;
  std::vector<Candidate> candidates;  // best first, as many as MultiPV asked for
  uint64_t nodes = 0;
  int depth = 0;
};

std::string ScoreToUci(int score);

class Search {
 public:
  using Output = std::function<void(const std::string&)>;
  explicit Search(TranspositionTable& tt);
  // Runs to the limits or until stop is set; ponder set means "do not stop on time yet".
  SearchResult Run(Position& pos, const SearchLimits& limits, const SearchOptions& options,
                   const std::atomic<bool>& stop, const std::atomic<bool>& ponder, const Output& out);
  void Clear();  // forget history and killers (new game)

 private:
  struct RootMove {
    Move move = MOVE_NONE;
    int score = -VALUE_INFINITE;
    int prevScore = -VALUE_INFINITE;
    int selDepth = 0;
    int pvLen = 0;
    Move pv[MAX_PLY];
  };
  struct Frame {
    int staticEval = VALUE_NONE;
    Move move = MOVE_NONE;
    Move killers[2] = {MOVE_NONE, MOVE_NONE};
    Piece movedPiece = NO_PIECE;
    Move excluded = MOVE_NONE;  // left out while testing whether the stored move is singular
    int doubleExtensions = 0;   // on the path to this node, to keep the tree finite
  };

  int RootSearch(int alpha, int beta, int depth, int pvIdx);
  int AlphaBeta(int alpha, int beta, int depth, int ply, bool cutNode);
  int Quiesce(int alpha, int beta, int ply, bool withChecks);
  void CheckLimits();
  int DrawScore(int ply) const { return (ply & 1) ? contemptScore : -contemptScore; }
  int FiftyMoveScaled(int raw) const;  // the static evaluation as the search uses it
  void StoreResult(Key key, int score, int ply, int staticEval, int depth, Bound bound, Move move, bool lineOnly);
  void UpdateQuietStats(int ply, Move best, int depth, const Move* quiets, int quietCount);
  void UpdateCaptureStats(Move best, int depth, const Move* captures, int captureCount);
  int16_t& CaptureHistory(Move m);
  int CaptureHistory(Move m) const { return const_cast<Search*>(this)->CaptureHistory(m); }
  // Noisy moves other than the stored one are scored as good captures; PickNext (or
  // ResolveExchanges, for the whole list at once) moves those that lose by exchange down.
  void ScoreMoves(const MoveList& list, int* scores, Move ttMove, int ply) const;
  Move PickNext(MoveList& list, int* scores, int index) const;
  void ResolveExchanges(const MoveList& list, int* scores) const;
  int64_t Elapsed() const;
  void PrintInfo(int depth, int multiPV);
  Move PickSkillMove(int count);

  TranspositionTable& tt;
  Position* pos = nullptr;
  const std::atomic<bool>* stopFlag = nullptr;
  const std::atomic<bool>* ponderFlag = nullptr;
  const Output* output = nullptr;
  SearchLimits limits;
  SearchOptions options;
  std::chrono::steady_clock::time_point start;
  int64_t softTime = 0, hardTime = 0;  // ms; 0 = none
  bool stopped = false;
  bool canStop = false;  // a first iteration has completed
  uint64_t nodes = 0;
  int selDepth = 0;
  int rootDepth = 0;
  bool singularSearch = true;  // singular extensions (full strength only)
  int contemptScore = 0;
  bool returnedLineOnly = false;  // the score just returned rests on a repetition in the searched line
  Color rootColor = WHITE;
  std::vector<RootMove> rootMoves;
  // The best move of the unfinished iteration, once a full-depth search has proved it better
  // than the window's lower edge; used when time runs out before the iteration ends.
  RootMove provenBest;
  bool haveProvenBest = false;
  Frame stack[MAX_PLY + 4];
  Move pvTable[MAX_PLY + 1][MAX_PLY + 1];
  int pvLength[MAX_PLY + 1];
  int history[2][64][64];
  // Continuation history: how good a quiet move was after a given (piece, square) move one or
  // two plies earlier. 16 x 64 x 16 x 64 entries.
  std::vector<int16_t> continuation;
  int16_t* Continuation(int ply, int back, Piece piece, int to);
  // The table of every (piece, square) after the move `back` plies before ply, or null.
  int16_t* ContinuationRow(int ply, int back);
  const int16_t* ContinuationRow(int ply, int back) const;
  Move counterMoves[16][64];
  // How good a capture (or queen promotion) was, by moving piece, target and captured type.
  int16_t captureHistory[16][64][8];
  PawnTable pawnTable;
  uint64_t rng = 0;
  uint64_t seededWith = 0;  // the Random Seed the generator was last started from
};

}  // namespace aai
