#include "Search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "Evaluate.h"
#include "SearchParams.h"

namespace aai {

namespace {

int gReductions[64][64];

void InitReductions() {
  for (int d = 0; d < 64; ++d)
    for (int m = 0; m < 64; ++m)
      gReductions[d][m] =
          (d && m) ? int(params.lmrBase / 100.0 + std::log(d) * std::log(m) / (params.lmrDivisor / 100.0)) : 0;
}

struct ReductionTable {
  ReductionTable() { InitReductions(); }
} gReductionInit;

int ScoreToTT(int s, int ply) {
  if (s >= VALUE_MATE_IN_MAX_PLY) return s + ply;
  if (s <= -VALUE_MATE_IN_MAX_PLY) return s - ply;
  return s;
}

int ScoreFromTT(int s, int ply) {
  if (s >= VALUE_MATE_IN_MAX_PLY) return s - ply;
  if (s <= -VALUE_MATE_IN_MAX_PLY) return s + ply;
  return s;
}

constexpr int TT_MOVE_SCORE = 1 << 30;
constexpr int GOOD_NOISY_SCORE = 1 << 28;
constexpr int KILLER_SCORE = 1 << 27;
constexpr int COUNTER_SCORE = 1 << 26;
constexpr int BAD_NOISY_SCORE = -(1 << 24);
constexpr int HISTORY_MAX = 16384;
// A search under "go movetime" ends this many ms early, for the answer to reach the caller in time.
constexpr int64_t MOVETIME_MARGIN = 2;

// The history reward (and penalty) of a move that refuted (or failed at) a search of this depth.
int HistoryBonus(int depth) {
  return std::min(params.historyBonusMul * depth - params.historyBonusSub, params.historyBonusMax);
}

}  // namespace

#ifdef ANDROID_AI_TUNING
SearchParams params;

void SetSearchParam(const TunableParam& param, int value) {
  params.*param.field = std::clamp(value, param.min, param.max);
  InitReductions();
}
#endif

// Every weakened level stops at depth 13, which keeps the game's skill-19 answers quick.
int SkillDepthCap(int skillLevel) { return skillLevel >= 20 ? MAX_PLY - 8 : 13; }

// Levels 0..18 search a node budget that grows by the same factor from level to level (4000 at
// level 0, 100000 at 18), so each level sees more than the one below on any machine and at any
// time control. Level 19 is bounded by depth and time only, as Hard and Master ask for depth.
uint64_t SkillNodeCap(int skillLevel) {
  if (skillLevel >= 19) return 0;
  return uint64_t(std::lround(4000.0 * std::pow(25.0, std::max(0, skillLevel) / 18.0)));
}

std::string ScoreToUci(int score) {
  if (score >= VALUE_MATE_IN_MAX_PLY) return "mate " + std::to_string((VALUE_MATE - score + 1) / 2);
  if (score <= -VALUE_MATE_IN_MAX_PLY) return "mate " + std::to_string(-(VALUE_MATE + score) / 2);
  return "cp " + std::to_string(score);
}

Search::Search(TranspositionTable& table) : tt(table), continuation(size_t(16) * 64 * 16 * 64) { Clear(); }

int16_t* Search::ContinuationRow(int ply, int back) {
  if (ply < back) return nullptr;
  const Frame& prev = stack[ply - back];
  if (prev.move == MOVE_NONE || prev.move == MOVE_NULL || prev.movedPiece == NO_PIECE) return nullptr;
  return &continuation[(size_t(prev.movedPiece) * 64 + size_t(ToSq(prev.move))) * 16 * 64];
}

const int16_t* Search::ContinuationRow(int ply, int back) const {
  return const_cast<Search*>(this)->ContinuationRow(ply, back);
}

int16_t* Search::Continuation(int ply, int back, Piece piece, int to) {
  int16_t* row = ContinuationRow(ply, back);
  return row ? row + size_t(piece) * 64 + size_t(to) : nullptr;
}

void Search::Clear() {
  std::fill(continuation.begin(), continuation.end(), int16_t(0));
  std::memset(history, 0, sizeof(history));
  std::memset(counterMoves, 0, sizeof(counterMoves));
  std::memset(captureHistory, 0, sizeof(captureHistory));
}

// The evaluation shrinks towards a draw as the fifty-move count grows: a side that only shuffles
// keeps less of its advantage than one that makes progress.
int Search::FiftyMoveScaled(int raw) const { return raw * (200 - pos->Rule50()) / 200; }

int16_t& Search::CaptureHistory(Move m) {
  const int to = ToSq(m);
  const int victim = KindOf(m) == EN_PASSANT ? int(PAWN) : int(TypeOf(pos->PieceOn(to)));
  return captureHistory[pos->PieceOn(FromSq(m))][to][victim];
}

int64_t Search::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void Search::CheckLimits() {
  if (!canStop) return;
  if (stopFlag->load(std::memory_order_relaxed)) {
    stopped = true;
    return;
  }
  if (limits.nodes && nodes >= limits.nodes) stopped = true;
  if (hardTime && !ponderFlag->load(std::memory_order_relaxed) && Elapsed() >= hardTime) stopped = true;
}

void Search::ScoreMoves(const MoveList& list, int* scores, Move ttMove, int ply) const {
  const Color us = pos->SideToMove();
  const Move prev = ply > 0 ? stack[ply - 1].move : MOVE_NONE;
  const Move counter =
      (prev != MOVE_NONE && prev != MOVE_NULL) ? counterMoves[pos->PieceOn(ToSq(prev))][ToSq(prev)] : MOVE_NONE;
  // The continuation tables of the two previous moves, looked up once for the whole list.
  const int16_t* cont1 = ContinuationRow(ply, 1);
  const int16_t* cont2 = ContinuationRow(ply, 2);
  for (int i = 0; i < list.size; ++i) {
    const Move m = list.moves[i];
    if (m == ttMove) {
      scores[i] = TT_MOVE_SCORE;
    } else if (pos->IsNoisy(m)) {
      const Piece victim = KindOf(m) == EN_PASSANT ? MakePiece(~us, PAWN) : pos->PieceOn(ToSq(m));
      const int mvv = victim == NO_PIECE ? 0 : PIECE_VALUE[TypeOf(victim)];
      const int lva = TypeOf(pos->PieceOn(FromSq(m)));
      const int promo = KindOf(m) == PROMOTION ? PIECE_VALUE[QUEEN] : 0;
      // Scored as good until picked: PickNext looks at the exchange only then.
      scores[i] = GOOD_NOISY_SCORE + (mvv + promo) * 8 - lva + CaptureHistory(m) / 8;
    } else if (KindOf(m) == PROMOTION) {
      scores[i] = BAD_NOISY_SCORE - 1000;  // under-promotions last
    } else if (m == stack[ply].killers[0]) {
      scores[i] = KILLER_SCORE;
    } else if (m == stack[ply].killers[1]) {
      scores[i] = KILLER_SCORE - 1;
    } else if (m == counter) {
      scores[i] = COUNTER_SCORE;
    } else {
      const Piece pc = pos->PieceOn(FromSq(m));
      int h = history[us][FromSq(m)][ToSq(m)];
      if (cont1) h += cont1[pc * 64 + ToSq(m)];
      if (cont2) h += cont2[pc * 64 + ToSq(m)];
      scores[i] = h;
    }
  }
}

// Whether a score from ScoreMoves is a noisy move's that still counts as a good one.
static bool GoodNoisyScore(int score) { return score > KILLER_SCORE && score < TT_MOVE_SCORE; }

// The first move of the highest score: the maximum in one pass the compiler vectorises, then
// the first place that holds it. A noisy move found there that loses material by exchange
// drops to the bad ones' score in place, and the pick starts again: the order is the same as if
// every exchange had been worked out beforehand, but most nodes cut before they reach them all.
inline Move Search::PickNext(MoveList& list, int* scores, int index) const {
  for (;;) {
    int top = scores[index];
    for (int i = index + 1; i < list.size; ++i) top = std::max(top, scores[i]);
    int best = index;
    while (scores[best] != top) ++best;
    if (GoodNoisyScore(top) && !pos->SeeGe(list.moves[best], 0)) {
      scores[best] += BAD_NOISY_SCORE - GOOD_NOISY_SCORE;
      continue;
    }
    std::swap(list.moves[index], list.moves[best]);
    std::swap(scores[index], scores[best]);
    return list.moves[index];
  }
}

void Search::ResolveExchanges(const MoveList& list, int* scores) const {
  for (int i = 0; i < list.size; ++i)
    if (GoodNoisyScore(scores[i]) && !pos->SeeGe(list.moves[i], 0)) scores[i] += BAD_NOISY_SCORE - GOOD_NOISY_SCORE;
}

void Search::UpdateQuietStats(int ply, Move best, int depth, const Move* quiets, int quietCount) {
  const Color us = pos->SideToMove();
  const int bonus = HistoryBonus(depth);
  auto apply = [&](Move m, int b) {
    int& h = history[us][FromSq(m)][ToSq(m)];
    h += b - h * std::abs(b) / HISTORY_MAX;
    const Piece pc = pos->PieceOn(FromSq(m));
    for (int back = 1; back <= 2; ++back)
      if (int16_t* c = Continuation(ply, back, pc, ToSq(m))) *c = int16_t(*c + b - *c * std::abs(b) / HISTORY_MAX);
  };
  apply(best, bonus);
  for (int i = 0; i < quietCount; ++i)
    if (quiets[i] != best) apply(quiets[i], -bonus);
  if (stack[ply].killers[0] != best) {
    stack[ply].killers[1] = stack[ply].killers[0];
    stack[ply].killers[0] = best;
  }
  if (ply > 0) {
    const Move prev = stack[ply - 1].move;
    if (prev != MOVE_NONE && prev != MOVE_NULL) counterMoves[pos->PieceOn(ToSq(prev))][ToSq(prev)] = best;
  }
}

// A capture that refuted the node gains, the captures tried before it lose (also when a quiet
// move refuted it).
void Search::UpdateCaptureStats(Move best, int depth, const Move* captures, int captureCount) {
  const int bonus = HistoryBonus(depth);
  auto apply = [&](Move m, int b) {
    int16_t& h = CaptureHistory(m);
    h = int16_t(h + b - h * std::abs(b) / HISTORY_MAX);
  };
  if (best != MOVE_NONE) apply(best, bonus);
  for (int i = 0; i < captureCount; ++i)
    if (captures[i] != best) apply(captures[i], -bonus);
}

// A score that rests on a repetition in this line holds only for the line, not for the position:
// the table keeps it for this search alone, and the caller learns of the dependence.
void Search::StoreResult(Key key, int score, int ply, int staticEval, int depth, Bound bound, Move move,
                         bool lineOnly) {
  tt.Store(key, ScoreToTT(score, ply), staticEval == VALUE_NONE ? 0 : staticEval, depth, bound, move, lineOnly);
  returnedLineOnly = lineOnly;
}

// withChecks: after the captures, also try quiet moves that check (and lose nothing by exchange),
// so that a mate behind a quiet check does not pass for a quiet position.
int Search::Quiesce(int alpha, int beta, int ply, bool withChecks) {
  pvLength[ply] = ply;
  ++nodes;
  if ((nodes & 1023) == 0) CheckLimits();
  if (stopped) return 0;
  if (ply > selDepth) selDepth = ply;
  if (pos->IsRepetition(ply)) {
    returnedLineOnly = true;
    return DrawScore(ply);
  }
  returnedLineOnly = false;
  if (pos->IsFiftyMoveDraw() || pos->IsInsufficientMaterial()) return DrawScore(ply);
  const bool inCheck = pos->InCheck();
  if (ply >= MAX_PLY) return inCheck ? 0 : Evaluate(*pos, &pawnTable);

  const TTEntry* tte = tt.Probe(pos->GetKey());
  Move ttMove = MOVE_NONE;
  if (tte) {
    const int s = ScoreFromTT(tte->score, ply);
    const Bound b = tte->GetBound();
    if ((b == BOUND_EXACT) || (b == BOUND_LOWER && s >= beta) || (b == BOUND_UPPER && s <= alpha)) {
      returnedLineOnly = tte->LineOnly();
      return s;
    }
    ttMove = tte->move;
  }

  int best = -VALUE_INFINITE, standPat = VALUE_NONE, rawEval = VALUE_NONE;
  if (!inCheck) {
    rawEval = tte ? tte->eval : Evaluate(*pos, &pawnTable);
    standPat = FiftyMoveScaled(rawEval);
    if (standPat >= beta) {
      if (!tte) tt.Store(pos->GetKey(), ScoreToTT(standPat, ply), rawEval, 0, BOUND_LOWER, MOVE_NONE);
      return standPat;
    }
    if (standPat > alpha) alpha = standPat;
    best = standPat;
  }
  MoveList list;
  GenerateLegal(*pos, list, GEN_NOISY);
  if (inCheck && list.size == 0) return MatedIn(ply);
  int scores[256];
  Move bestMove = MOVE_NONE;
  const int oldAlpha = alpha;
  bool lineOnly = false;
  const int passes = withChecks && !inCheck ? 2 : 1;
  for (int pass = 0; pass < passes && best < beta; ++pass) {
    if (pass == 1) GenerateLegal(*pos, list, GEN_QUIET_CHECKS);
    // The children probe the table first thing: start loading their entries now.
    for (int i = 0; i < list.size; ++i) tt.Prefetch(pos->KeyAfter(list.moves[i]));
    ScoreMoves(list, scores, ttMove, ply);
    for (int i = 0; i < list.size; ++i) {
      const Move m = PickNext(list, scores, i);
      if (pass == 1) {
        if (!pos->SeeGe(m, 0)) continue;
      } else if (!inCheck) {
        if (scores[i] < GOOD_NOISY_SCORE && m != ttMove) break;  // the rest lose material
        const Piece victim = pos->PieceOn(ToSq(m));
        const int gain = (victim == NO_PIECE ? PIECE_VALUE[PAWN] : PIECE_VALUE[TypeOf(victim)]) +
                         (KindOf(m) == PROMOTION ? PIECE_VALUE[QUEEN] - PIECE_VALUE[PAWN] : 0);
        if (standPat + gain + params.qsDeltaMargin <= alpha) continue;  // delta pruning
      }
      stack[ply].move = m;
      pos->DoMove(m);
      const int score = -Quiesce(-beta, -alpha, ply + 1, false);
      pos->UndoMove(m);
      if (stopped) return 0;
      lineOnly = score >= beta ? returnedLineOnly : lineOnly || returnedLineOnly;
      if (score > best) {
        best = score;
        if (score > alpha) {
          alpha = score;
          bestMove = m;
          if (score >= beta) break;
        }
      }
    }
  }
  const Bound bound = best >= beta ? BOUND_LOWER : (alpha > oldAlpha ? BOUND_EXACT : BOUND_UPPER);
  StoreResult(pos->GetKey(), best, ply, rawEval, 0, bound, bestMove, lineOnly);
  return best;
}

int Search::AlphaBeta(int alpha, int beta, int depth, int ply, bool cutNode) {
  pvLength[ply] = ply;
  if (depth <= 0) return Quiesce(alpha, beta, ply, true);
  const bool pvNode = beta - alpha > 1;
  ++nodes;
  if ((nodes & 1023) == 0) CheckLimits();
  if (stopped) return 0;
  if (ply > selDepth) selDepth = ply;
  if (pos->IsRepetition(ply)) {
    returnedLineOnly = true;
    return DrawScore(ply);
  }
  returnedLineOnly = false;
  if (pos->IsFiftyMoveDraw() || pos->IsInsufficientMaterial()) return DrawScore(ply);
  const bool inCheck = pos->InCheck();
  if (ply >= MAX_PLY - 1) return inCheck ? 0 : Evaluate(*pos, &pawnTable);
  // Mate distance pruning: no line here can beat a shorter mate already found.
  alpha = std::max(alpha, MatedIn(ply));
  beta = std::min(beta, MateIn(ply + 1));
  if (alpha >= beta) return alpha;

  const Key key = pos->GetKey();
  const Move excluded = stack[ply].excluded;
  const TTEntry* tte = tt.Probe(key);
  Move ttMove = MOVE_NONE;
  int ttScore = VALUE_NONE;
  int ttDepth = 0;
  Bound ttBound = BOUND_NONE;
  if (tte) {
    ttMove = tte->move;
    ttScore = ScoreFromTT(tte->score, ply);
    ttDepth = tte->depth;
    ttBound = tte->GetBound();
    const Bound b = tte->GetBound();
    if (!pvNode && !excluded && tte->depth >= depth &&
        ((b == BOUND_EXACT) || (b == BOUND_LOWER && ttScore >= beta) || (b == BOUND_UPPER && ttScore <= alpha))) {
      returnedLineOnly = tte->LineOnly();
      return ttScore;
    }
    // The stored move usually comes first: its child's entry loads while this node prepares.
    if (ttMove) tt.Prefetch(pos->KeyAfter(ttMove));
  }

  Frame& f = stack[ply];
  if (!excluded) f.doubleExtensions = ply > 0 ? stack[ply - 1].doubleExtensions : 0;
  stack[ply + 1].killers[0] = stack[ply + 1].killers[1] = MOVE_NONE;
  int eval = VALUE_NONE, rawEval = VALUE_NONE;  // the table keeps the evaluation unscaled
  if (inCheck) {
    f.staticEval = VALUE_NONE;
  } else {
    rawEval = tte ? tte->eval : Evaluate(*pos, &pawnTable);
    f.staticEval = eval = FiftyMoveScaled(rawEval);
    // A stored score is a better guess when its bound points the right way.
    if (tte && ttScore != VALUE_NONE && (tte->GetBound() & (ttScore > eval ? BOUND_LOWER : BOUND_UPPER)))
      eval = ttScore;
  }
  const bool improving =
      !inCheck && ply >= 2 && (stack[ply - 2].staticEval == VALUE_NONE || f.staticEval > stack[ply - 2].staticEval);

  if (!pvNode && !inCheck && !excluded) {
    // Reverse futility: far above beta with little depth left. The score returned is halfway to
    // beta, as the static evaluation overstates what such a node is worth.
    if (depth <= params.rfpDepth && eval - (params.rfpMargin - params.rfpImproving * improving) * depth >= beta &&
        std::abs(eval) < VALUE_MATE_IN_MAX_PLY) {
      if (!tte) tt.Store(key, 0, rawEval, 0, BOUND_NONE, MOVE_NONE);
      return (eval + beta) / 2;
    }
    // Razoring: hopeless at low depth, check with quiescence.
    if (depth <= params.razorDepth && eval + params.razorMargin * depth < alpha) {
      const int q = Quiesce(alpha, alpha + 1, ply, true);
      if (q <= alpha) return q;
    }
    // Null move: give the opponent a free move; if we still beat beta, cut.
    if (depth >= 3 && eval >= beta && ply > 0 && stack[ply - 1].move != MOVE_NULL &&
        pos->HasNonPawnMaterial(pos->SideToMove())) {
      tt.Prefetch(pos->KeyAfterNullMove());
      const int r = params.nmpBase + depth / 3 + std::min(3, (eval - beta) / params.nmpEvalDiv);
      f.move = MOVE_NULL;
      pos->DoNullMove();
      int score = -AlphaBeta(-beta, -beta + 1, depth - r, ply + 1, !cutNode);
      pos->UndoNullMove();
      if (stopped) return 0;
      if (score >= beta) {
        if (!tte) tt.Store(key, 0, rawEval, 0, BOUND_NONE, MOVE_NONE);
        return score >= VALUE_MATE_IN_MAX_PLY ? beta : score;
      }
    }
  }
  // Internal iterative reduction: without a stored move this node is probably less important.
  if (depth >= params.iirDepth && !ttMove && (pvNode || cutNode)) --depth;

  MoveList list;
  GenerateLegal(*pos, list);
  if (list.size == 0) return inCheck ? MatedIn(ply) : DrawScore(ply);
  int scores[256];
  ScoreMoves(list, scores, ttMove, ply);

  const int oldAlpha = alpha;
  int best = -VALUE_INFINITE;
  Move bestMove = MOVE_NONE;
  Move quiets[64], captures[32];
  int quietCount = 0, captureCount = 0, moveCount = 0;
  bool skipQuiets = false, lineOnly = false;
  const Color us = pos->SideToMove();
  // Singular extension: when the stored move beats every alternative by a margin (searched at
  // half depth without it), it is the only good move here and deserves a deeper look. When even
  // the alternatives reach beta, several moves refute the line and the node is cut; when they
  // only come close and the stored move is expected to beat beta, it is searched a ply shallower.
  int singularExtension = 0;
  if (singularSearch && depth >= params.singularDepth && ply > 0 && ttMove && !excluded && ttDepth >= depth - 3 &&
      (ttBound & BOUND_LOWER) && std::abs(ttScore) < VALUE_MATE_IN_MAX_PLY && ply < 2 * rootDepth) {
    const int singularBeta = ttScore - params.singularBetaMul * depth / 100;
    f.excluded = ttMove;
    const int s = AlphaBeta(singularBeta - 1, singularBeta, (depth - 1) / 2, ply, cutNode);
    f.excluded = MOVE_NONE;
    if (stopped) return 0;
    if (s < singularBeta) {
      singularExtension = 1;
      // Far below the stored move: extend twice, a limited number of times per line.
      if (!pvNode && s < singularBeta - params.doubleExtMargin && f.doubleExtensions < params.doubleExtMax) {
        singularExtension = 2;
        ++f.doubleExtensions;
      }
    } else if (!pvNode && singularBeta >= beta) {
      return singularBeta;
    } else if (ttScore >= beta) {
      singularExtension = -1;  // other moves come close: the stored one needs less depth
    }
  }
  int picked = 0;  // the moves before this index are in place already, their entries loading
  for (int i = 0; i < list.size; ++i) {
    const Move m = i < picked ? list.moves[i] : PickNext(list, scores, i);
    if (m == excluded) continue;
    const bool noisy = pos->IsNoisy(m);
    const bool quiet = !noisy && KindOf(m) != PROMOTION;
    const bool givesCheck = pos->GivesCheckFast(m);
    if (quiet && skipQuiets && !givesCheck) continue;  // checks are not skipped with the rest
    if (i >= picked) tt.Prefetch(pos->KeyAfter(m));    // early: the child probes the table first thing
    const int captureHist = noisy ? CaptureHistory(m) : 0;
    ++moveCount;

    // Pruning of late moves at shallow depth, never while a mate is all we have.
    if (ply > 0 && best > -VALUE_MATE_IN_MAX_PLY && pos->HasNonPawnMaterial(us)) {
      if (quiet && !givesCheck) {
        if (depth <= params.lmpDepth && moveCount >= (params.lmpBase + depth * depth) / (2 - improving)) {
          skipQuiets = true;
          continue;
        }
        if (!inCheck && depth <= params.futilityDepth &&
            eval + params.futilityBase + params.futilityMul * depth <= alpha) {
          skipQuiets = true;
          continue;
        }
        if (depth <= params.historyPruneDepth && scores[i] < -params.historyPruneMul * depth) continue;
        if (depth <= params.seeQuietDepth && !pos->SeeGe(m, -params.seeQuietMul * depth)) continue;
      } else if (noisy && depth <= params.seeNoisyDepth && !givesCheck &&
                 !pos->SeeGe(m, -params.seeNoisyMul * depth - captureHist / params.seeNoisyHistDiv)) {
        continue;
      }
    }

    // Only checks that lose little or nothing by exchange are extended.
    const bool extendCheck = givesCheck && ply < 2 * rootDepth && pos->SeeGe(m, -params.checkExtSee);
    // Once a move has failed to cut, the next one is likely searched too: pick it now (the scores
    // stay as they are meanwhile) so that its entry loads during this move's search.
    if (moveCount > 1 && i + 1 < list.size) {
      tt.Prefetch(pos->KeyAfter(PickNext(list, scores, i + 1)));
      picked = i + 2;
    }
    f.move = m;
    f.movedPiece = pos->PieceOn(FromSq(m));
    pos->DoMove(m);
    const bool checks = pos->InCheck();
    int newDepth = depth - 1 + (m == ttMove && singularExtension ? singularExtension : (checks && extendCheck ? 1 : 0));
    int score;
    if (depth >= 3 && moveCount > 1 + 2 * pvNode && (quiet || scores[i] < GOOD_NOISY_SCORE)) {
      int r = gReductions[std::min(depth, 63)][std::min(moveCount, 63)];
      r += !pvNode;
      r += cutNode;
      r += !improving;
      r -= checks;
      if (scores[i] >= COUNTER_SCORE) r -= 1;  // killers and counter moves
      if (quiet)
        r -= std::clamp(scores[i] / params.lmrQuietHistDiv, -2, 2);
      else
        r -= std::clamp(captureHist / params.lmrCaptureHistDiv, -1, 1);
      const int d = std::clamp(newDepth - r, 1, newDepth);
      score = -AlphaBeta(-alpha - 1, -alpha, d, ply + 1, true);
      if (score > alpha && d < newDepth) {
        // A reduced move that beats alpha by far gets a ply more than planned, one that barely
        // beats the best so far a ply less.
        newDepth += score > best + params.lmrDeeperBase + 2 * newDepth;
        newDepth -= score < best + params.lmrShallower;
        if (d < newDepth) score = -AlphaBeta(-alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
      }
    } else if (!pvNode || moveCount > 1) {
      score = -AlphaBeta(-alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
    } else {
      score = alpha + 1;  // force the full window below
    }
    if (pvNode && (moveCount == 1 || (score > alpha && score < beta)))
      score = -AlphaBeta(-beta, -alpha, newDepth, ply + 1, false);
    pos->UndoMove(m);
    if (stopped) return 0;
    // A cut rests on this move alone; any other result on every move searched.
    lineOnly = score >= beta ? returnedLineOnly : lineOnly || returnedLineOnly;

    if (score > best) {
      best = score;
      if (score > alpha) {
        bestMove = m;
        alpha = score;
        if (pvNode) {
          pvTable[ply][ply] = m;
          for (int j = ply + 1; j < pvLength[ply + 1]; ++j) pvTable[ply][j] = pvTable[ply + 1][j];
          pvLength[ply] = std::max(pvLength[ply + 1], ply + 1);
        }
        if (score >= beta) {
          if (quiet) UpdateQuietStats(ply, m, depth, quiets, quietCount);
          UpdateCaptureStats(noisy ? m : MOVE_NONE, depth, captures, captureCount);
          break;
        }
      }
    }
    if (quiet && quietCount < 64) quiets[quietCount++] = m;
    if (noisy && captureCount < 32) captures[captureCount++] = m;
  }
  if (moveCount == 0) {
    // Everything was pruned (cannot happen at ply 0): fall back on the static view.
    best = alpha;
  }
  const Bound bound = best >= beta ? BOUND_LOWER : (pvNode && bestMove && best > oldAlpha ? BOUND_EXACT : BOUND_UPPER);
  if (excluded) {
    returnedLineOnly = lineOnly;
    return best;  // a result without the best move says nothing about the position
  }
  StoreResult(key, best, ply, rawEval, depth, bound, bestMove, lineOnly);
  return best;
}

int Search::RootSearch(int alpha, int beta, int depth, int pvIdx) {
  int best = -VALUE_INFINITE;
  const int n = int(rootMoves.size());
  stack[0].killers[0] = stack[0].killers[1] = MOVE_NONE;
  for (int i = pvIdx; i < n; ++i) {
    RootMove& rm = rootMoves[i];
    const Move m = rm.move;
    const bool quiet = !pos->IsNoisy(m);
    stack[0].move = m;
    stack[0].movedPiece = pos->PieceOn(FromSq(m));
    pos->DoMove(m);
    tt.Prefetch(pos->GetKey());
    const int newDepth = depth - 1 + (pos->InCheck() ? 1 : 0);
    int score;
    if (i == pvIdx) {
      score = -AlphaBeta(-beta, -alpha, newDepth, 1, false);
    } else {
      const int r = (depth >= 3 && i > pvIdx + 3 && quiet && !pos->InCheck()) ? 1 : 0;
      score = -AlphaBeta(-alpha - 1, -alpha, std::max(1, newDepth - r), 1, true);
      if (score > alpha && r) score = -AlphaBeta(-alpha - 1, -alpha, newDepth, 1, true);
      if (score > alpha && score < beta) {
        // The full-depth null window already proved this move beats the old best: keep that
        // in case time runs out during the re-search, but not if the re-search disproves it.
        const RootMove before = provenBest;
        const bool hadBefore = haveProvenBest;
        if (pvIdx == 0 && !stopped) {
          provenBest = rm;
          provenBest.score = alpha + 1;
          provenBest.pvLen = 1;
          haveProvenBest = true;
        }
        score = -AlphaBeta(-beta, -alpha, newDepth, 1, false);
        if (!stopped && score <= alpha) {
          provenBest = before;
          haveProvenBest = hadBefore;
        }
      }
    }
    pos->UndoMove(m);
    if (stopped) return best;
    if (i == pvIdx || score > alpha) {
      rm.score = score;
      rm.selDepth = selDepth;
      rm.pv[0] = m;
      rm.pvLen = 1;
      for (int j = 1; j < pvLength[1] && j < MAX_PLY; ++j) rm.pv[rm.pvLen++] = pvTable[1][j];
      if (pvIdx == 0 && score > alpha) {
        provenBest = rm;
        haveProvenBest = true;
      }
    } else {
      rm.score = -VALUE_INFINITE;
    }
    if (score > best) best = score;
    if (score > alpha) {
      alpha = score;
      if (score >= beta) break;
    }
  }
  return best;
}

void Search::PrintInfo(int depth, int multiPV) {
  const int64_t ms = Elapsed();
  const uint64_t nps = ms > 0 ? nodes * 1000 / uint64_t(ms) : nodes * 1000;
  for (int k = 0; k < multiPV && k < int(rootMoves.size()); ++k) {
    const RootMove& rm = rootMoves[k];
    std::string line = "info depth " + std::to_string(depth) + " seldepth " +
                       std::to_string(std::max(rm.selDepth, depth)) + " multipv " + std::to_string(k + 1) + " score " +
                       ScoreToUci(rm.score) + " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) +
                       " hashfull " + std::to_string(tt.Hashfull()) + " time " + std::to_string(ms) + " pv";
    for (int j = 0; j < rm.pvLen; ++j) line += " " + pos->MoveToUci(rm.pv[j]);
    (*output)(line);
  }
}

Move Search::PickSkillMove(int count) {
  // With probability 1 - P/128 draw a tolerance of maxError * u^2 (u uniform in [0, 1)): mostly
  // small, now and then close to the maximum. Then play any of the best few candidates within
  // that tolerance of the best score, never one into a mate the best move avoids.
  const int maxError = std::max(0, options.skillMaxError) * SKILL_ERROR_STEP;
  const int probability = std::clamp(options.skillProbability, 0, 128);
  count = std::min(count, SKILL_CANDIDATES);
  if (maxError == 0 || count < 2) return rootMoves[0].move;
  if (int(NextRandom(rng) % 128) < probability) return rootMoves[0].move;
  const int64_t u = int64_t(NextRandom(rng) % 1024);
  const int tolerance = int(maxError * u * u / (1024 * 1024));
  const int top = rootMoves[0].score;
  int eligible[SKILL_CANDIDATES];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int s = rootMoves[i].score;
    if (s <= -VALUE_MATE_IN_MAX_PLY && top > -VALUE_MATE_IN_MAX_PLY) continue;
    if (top - s <= tolerance) eligible[n++] = i;
  }
  return rootMoves[eligible[NextRandom(rng) % uint64_t(n)]].move;
}

SearchResult Search::Run(Position& position, const SearchLimits& lim, const SearchOptions& opts,
                         const std::atomic<bool>& stop, const std::atomic<bool>& ponder, const Output& out) {
  start = std::chrono::steady_clock::now();
  pos = &position;
  limits = lim;
  options = opts;
  stopFlag = &stop;
  ponderFlag = &ponder;
  output = &out;
  stopped = false;
  canStop = false;
  nodes = 0;
  rootColor = pos->SideToMove();
  contemptScore = options.contempt;
  if (options.seed) {
    if (seededWith != options.seed) rng = seededWith = options.seed;
  } else if (!rng) {
    rng = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
  }
  tt.NewSearch();
  pos->Reserve(MAX_PLY + 8);
  // Nodes whose evaluation comes from the table leave their net sums uncomputed; with the
  // root's computed, every line catches up from there at worst instead of from the board.
  pos->NetAccumulator();
  for (auto& fr : stack) fr = Frame{};

  // Time: movetime exactly, or a share of the clock with a hard cap.
  softTime = hardTime = 0;
  const Color us = rootColor;
  if (limits.movetime > 0) {
    softTime = hardTime = std::max<int64_t>(1, limits.movetime - MOVETIME_MARGIN);
  } else if (limits.time[us] >= 0 && !limits.infinite) {
    const int64_t t = limits.time[us], inc = limits.inc[us];
    const int mtg = limits.movestogo > 0 ? std::min(limits.movestogo, 40) : 30;
    int64_t opt = (t / mtg + inc * 3 / 4) * std::clamp(options.slowMover, 10, 1000) / 100;
    const int64_t overhead = 30;
    const int64_t cap = std::max<int64_t>(1, t - overhead);
    hardTime = std::max<int64_t>(1, std::min(cap * 8 / 10, opt * 4));
    if (limits.movestogo == 1) hardTime = std::max<int64_t>(1, cap * 9 / 10);
    softTime = std::max<int64_t>(1, std::min(opt, hardTime));
  }

  SearchResult result;
  MoveList legal;
  GenerateLegal(*pos, legal);
  if (limits.searchMoves.size > 0) {
    MoveList kept;
    for (Move m : legal)
      if (limits.searchMoves.Contains(m)) kept.Add(m);
    legal = kept;
  }
  rootMoves.clear();
  for (Move m : legal) {
    RootMove rm;
    rm.move = m;
    rm.pv[0] = m;
    rm.pvLen = 1;
    rootMoves.push_back(rm);
  }
  if (rootMoves.empty()) {
    out("info depth 0 score " + std::string(pos->InCheck() ? "mate 0" : "cp 0"));
    while ((limits.infinite || ponder.load()) && !stop.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result;
  }
  // Root order for the first iteration: noisy moves by exchange value, then quiets.
  {
    int scores[256];
    const TTEntry* stored = tt.Probe(pos->GetKey());
    ScoreMoves(legal, scores, stored ? stored->move : MOVE_NONE, 0);
    ResolveExchanges(legal, scores);
    std::vector<std::pair<int, Move>> order;
    for (int i = 0; i < legal.size; ++i) order.push_back({scores[i], legal.moves[i]});
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < order.size(); ++i) rootMoves[i].move = rootMoves[i].pv[0] = order[i].second;
  }

  const bool weakened = options.skillLevel < 20 || options.skillMaxError > 0;
  // Weakened levels stop at a fixed depth, where extending singular moves would only make each
  // answer slower.
  singularSearch = !weakened;
  const int reported = std::clamp(options.multiPV, 1, int(rootMoves.size()));
  const int multiPV =
      std::clamp(weakened ? std::max(options.multiPV, SKILL_CANDIDATES) : options.multiPV, 1, int(rootMoves.size()));
  int maxDepth = limits.depth > 0 ? std::min(limits.depth, MAX_PLY - 8) : MAX_PLY - 8;
  maxDepth = std::min(maxDepth, SkillDepthCap(options.skillLevel));
  // The skill level's node budget ends the search like a "go nodes" limit.
  const uint64_t skillNodes = SkillNodeCap(options.skillLevel);
  if (skillNodes && (!limits.nodes || limits.nodes > skillNodes)) limits.nodes = skillNodes;

  std::vector<RootMove> completed = rootMoves;
  int completedDepth = 0;
  Move lastBest = MOVE_NONE;
  int stableIterations = 0;
  for (int depth = 1; depth <= maxDepth; ++depth) {
    rootDepth = depth;
    haveProvenBest = false;
    for (auto& rm : rootMoves) rm.prevScore = rm.score;
    for (int pvIdx = 0; pvIdx < multiPV && !stopped; ++pvIdx) {
      // Below full strength the alternatives to the best move are searched one ply shallower:
      // they only feed the skill choice and the reported options, and cost most of the time.
      const bool shallower = weakened && pvIdx > 0 && depth > 4;
      const int lineDepth = shallower ? depth - 1 : depth;
      selDepth = 0;
      int delta = params.aspirationDelta;
      int alpha = -VALUE_INFINITE, beta = VALUE_INFINITE;
      const int prev = rootMoves[pvIdx].prevScore;
      if (depth >= 5 && std::abs(prev) < VALUE_MATE_IN_MAX_PLY) {
        alpha = std::max(prev - delta, -VALUE_INFINITE);
        beta = std::min(prev + delta, VALUE_INFINITE);
      }
      for (;;) {
        const int score = RootSearch(alpha, beta, lineDepth, pvIdx);
        std::stable_sort(rootMoves.begin() + pvIdx, rootMoves.end(),
                         [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
        if (stopped) break;
        if (score <= alpha) {
          beta = (alpha + beta) / 2;
          alpha = std::max(score - delta, -VALUE_INFINITE);
        } else if (score >= beta) {
          beta = std::min(score + delta, VALUE_INFINITE);
        } else {
          break;
        }
        delta += delta / 2 + params.aspirationGrowth;
      }
      // The full-depth search proved the best move at least as good as every alternative.
      if (shallower) rootMoves[pvIdx].score = std::min(rootMoves[pvIdx].score, rootMoves[0].score);
      std::stable_sort(rootMoves.begin(), rootMoves.begin() + pvIdx + 1,
                       [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
    }
    if (stopped) break;
    completed = rootMoves;
    completedDepth = depth;
    canStop = true;
    PrintInfo(depth, reported);
    if (limits.nodes && nodes >= limits.nodes) break;
    if (stop.load(std::memory_order_relaxed)) break;
    // Soft time: stop early when the best move has been stable; never start a hopeless iteration.
    stableIterations = rootMoves[0].move == lastBest ? stableIterations + 1 : 0;
    lastBest = rootMoves[0].move;
    if (softTime && !ponder.load(std::memory_order_relaxed) && !limits.movetime) {
      const int64_t e = Elapsed();
      const int64_t limit = stableIterations >= 3 ? softTime / 2 : softTime;
      if (e >= limit * 6 / 10) break;
    }
    if (limits.movetime && Elapsed() >= hardTime) break;
    if (std::abs(rootMoves[0].score) >= VALUE_MATE_IN_MAX_PLY && depth >= 10 && !limits.infinite) {
      // A proven mate: deeper search only confirms it.
      if (VALUE_MATE - std::abs(rootMoves[0].score) < depth) break;
    }
  }
  // With "infinite" or while pondering the answer waits for stop (or ponderhit).
  while ((limits.infinite || ponder.load()) && !stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  rootMoves = completed;
  if (stopped && haveProvenBest && multiPV == 1) {
    // The unfinished iteration found its best move at a greater depth: it goes first. (With
    // several lines the others would be a ply shallower, and the list no longer best first.)
    auto it = std::find_if(rootMoves.begin(), rootMoves.end(),
                           [&](const RootMove& rm) { return rm.move == provenBest.move; });
    std::rotate(rootMoves.begin(), it, it + 1);
    rootMoves[0] = provenBest;
    PrintInfo(completedDepth + 1, 1);
  }
  result.depth = completedDepth;
  result.nodes = nodes;
  const int candidates = std::min<int>(multiPV, int(rootMoves.size()));
  result.bestMove = weakened ? PickSkillMove(candidates) : rootMoves[0].move;
  for (int k = 0; k < reported; ++k) result.candidates.push_back({rootMoves[k].move, rootMoves[k].score});
  for (const RootMove& rm : rootMoves)
    if (rm.move == result.bestMove && rm.pvLen > 1) result.ponderMove = rm.pv[1];
  return result;
}

}  // namespace aai
