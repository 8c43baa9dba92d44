/*
 * Reduces positions to short lists of weight counts, then evaluates them and their gradient under
 * weights held as doubles. Add stores an item's counts as index ranges into arrays shared by the
 * whole set, and Eval and AddGradient walk just those ranges. King danger units are kept in a
 * second array because their sum must be squared afresh whenever the weights change. Append joins
 * sets that were built separately.
 */
#include "TuneSet.h"

#include <algorithm>
#include <cmath>

namespace aai {

void TuneSet::Add(const Position& pos, double result, bool scored, int score) {
  EvalTrace trace;
  EvaluateTraced(pos, trace);
  Item item;
  item.begin = uint32_t(terms.size());
  // The danger's square is recomputed from its units under the weights being fitted.
  for (int i = 0; i < w::COUNT; ++i)
    if (trace.coef[i] != 0 && i != w::KING_DANGER) terms.push_back({uint16_t(i), trace.coef[i]});
  item.end = uint32_t(terms.size());
  for (int side = 0; side < 2; ++side) {
    item.danger[side] = uint32_t(dangerTerms.size());
    for (int u = 0; u < EvalTrace::UNITS; ++u)
      if (trace.danger[side][u] != 0) dangerTerms.push_back({uint16_t(w::KING_ATTACK + u), trace.danger[side][u]});
  }
  // Danger reads entry side + 1 as the end of a side's range, so a third entry has to close the
  // second side's.
  item.danger[2] = uint32_t(dangerTerms.size());
  // A phase of 18 gives a middle-game share of 0.75 and an end-game share of 0.25 times egScale.
  item.mgShare = float(trace.phase) / 24;
  item.egShare = float(24 - trace.phase) / 24 * trace.egScale;
  item.result = float(result);
  item.scored = scored;
  item.score = float(score);
  items.push_back(item);
}

// Overwrites result, so a second call would blend an already blended target. With lambda 0.5, a
// score of 0 and a win, the target is 0.5 * 0.5 + 0.5 * 1 = 0.75.
void TuneSet::Blend(double k, double lambda) {
  for (Item& item : items)
    if (item.scored) item.result = float(lambda / (1 + std::exp(-k * item.score)) + (1 - lambda) * item.result);
}

void TuneSet::Append(const TuneSet& other) {
  // Taken before the inserts: afterwards the sizes would include other's terms and shift its
  // ranges too far.
  const uint32_t offset = uint32_t(terms.size()), dangerOffset = uint32_t(dangerTerms.size());
  terms.insert(terms.end(), other.terms.begin(), other.terms.end());
  dangerTerms.insert(dangerTerms.end(), other.dangerTerms.begin(), other.dangerTerms.end());
  for (Item item : other.items) {
    item.begin += offset;
    item.end += offset;
    for (uint32_t& d : item.danger) d += dangerOffset;
    items.push_back(item);
  }
}

double TuneSet::Danger(const Item& item, int side, const double* mg) const {
  double d = 0;
  for (uint32_t t = item.danger[side]; t < item.danger[side + 1]; ++t)
    d += dangerTerms[t].coef * mg[dangerTerms[t].index];
  return d;
}

double TuneSet::Eval(const Item& item, const double* mg, const double* eg) const {
  double m = 0, e = 0;
  for (uint32_t t = item.begin; t < item.end; ++t) {
    m += terms[t].coef * mg[terms[t].index];
    e += terms[t].coef * eg[terms[t].index];
  }
  for (int side = 0; side < 2; ++side) {
    const double d = std::min(Danger(item, side, mg), double(KING_DANGER_CAP));
    // Squaring would turn a negative sum into a positive danger, so it counts as none; AddGradient
    // must skip the same cases to stay the derivative of this sum.
    if (d <= 0) continue;
    const double square = (side == WHITE ? d * d : -d * d) / KING_DANGER_DIVISOR;
    m += square * mg[w::KING_DANGER];
    e += square * eg[w::KING_DANGER];
  }
  return m * item.mgShare + e * item.egShare;
}

void TuneSet::AddGradient(const Item& item, const double* mg, const double* eg, double d, double* g) const {
  const double dm = d * item.mgShare, de = d * item.egShare;
  for (uint32_t t = item.begin; t < item.end; ++t) {
    g[terms[t].index] += dm * terms[t].coef;
    g[w::COUNT + terms[t].index] += de * terms[t].coef;
  }
  for (int side = 0; side < 2; ++side) {
    const double danger = Danger(item, side, mg);
    if (danger <= 0) continue;
    const double sign = side == WHITE ? 1 : -1, capped = std::min(danger, double(KING_DANGER_CAP));
    g[w::KING_DANGER] += dm * sign * capped * capped / KING_DANGER_DIVISOR;
    g[w::COUNT + w::KING_DANGER] += de * sign * capped * capped / KING_DANGER_DIVISOR;
    // At the cap the square no longer changes with the units, so their derivative is zero and only
    // the two KING_DANGER weights gain a gradient.
    if (danger >= KING_DANGER_CAP) continue;
    // Through the square to the units, which have a middle-game value only.
    const double perUnit = d * sign * 2 * danger / KING_DANGER_DIVISOR *
                           (mg[w::KING_DANGER] * item.mgShare + eg[w::KING_DANGER] * item.egShare);
    for (uint32_t t = item.danger[side]; t < item.danger[side + 1]; ++t)
      g[dangerTerms[t].index] += perUnit * dangerTerms[t].coef;
  }
}

}  // namespace aai
