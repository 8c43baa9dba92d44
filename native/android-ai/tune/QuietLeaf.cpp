/*
 * Searches captures and check evasions recursively, carrying the best line back up through each
 * level, then plays that line on the caller's position.
 */
#include "QuietLeaf.h"

#include "Evaluate.h"
#include "MoveGen.h"

namespace aai {
namespace {

constexpr int MAX_LINE = 24;

struct Variation {
  Move moves[MAX_LINE];
  int size = 0;
};

int Quiesce(Position& pos, int alpha, int beta, int ply, Variation& line) {
  line.size = 0;
  MoveList list;
  GenerateLegal(pos, list, GEN_NOISY);
  const bool inCheck = pos.InCheck();
  if (inCheck && list.size == 0) return MatedIn(ply);
  if (!inCheck) {
    const int standPat = Evaluate(pos);
    // At ply 24 the search stops with an empty line, so a line starting at ply p has at most 24 -
    // p moves and fits its array.
    if (standPat >= beta || ply >= MAX_LINE) return standPat;
    if (standPat > alpha) alpha = standPat;
  } else if (ply >= MAX_LINE) {
    return Evaluate(pos);
  }
  Variation child;
  for (Move m : list) {
    if (!inCheck && !pos.SeeGe(m, 0)) continue;
    pos.DoMove(m);
    const int score = -Quiesce(pos, -beta, -alpha, ply + 1, child);
    pos.UndoMove(m);
    // Only a strictly better score replaces the line: with a stand pat of 30, a capture also worth
    // 30 leaves it empty.
    if (score > alpha) {
      alpha = score;
      line.moves[0] = m;
      for (int i = 0; i < child.size; ++i) line.moves[i + 1] = child.moves[i];
      line.size = child.size + 1;
      if (score >= beta) break;
    }
  }
  return alpha;
}

}  // namespace

int PlayToQuietLeaf(Position& pos) {
  Variation line;
  Quiesce(pos, -VALUE_INFINITE, VALUE_INFINITE, 0, line);
  pos.Reserve(size_t(line.size));
  for (int i = 0; i < line.size; ++i) pos.DoMove(line.moves[i]);
  return line.size;
}

}  // namespace aai
