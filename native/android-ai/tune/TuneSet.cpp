#include "TuneSet.h"

#include <cmath>

namespace aai {

void TuneSet::Add(const Position& pos, double result, bool scored, int score) {
  EvalTrace trace;
  EvaluateTraced(pos, trace);
  Item item;
  item.begin = uint32_t(terms.size());
  for (int i = 0; i < w::COUNT; ++i)
    if (trace.coef[i] != 0) terms.push_back({uint16_t(i), trace.coef[i]});
  item.end = uint32_t(terms.size());
  item.mgShare = float(trace.phase) / 24;
  item.egShare = float(24 - trace.phase) / 24 * trace.egScale;
  item.result = float(result);
  item.scored = scored;
  item.score = float(score);
  items.push_back(item);
}

void TuneSet::Blend(double k, double lambda) {
  for (Item& item : items)
    if (item.scored)
      item.result = float(lambda / (1 + std::exp(-k * item.score)) + (1 - lambda) * item.result);
}

void TuneSet::Append(const TuneSet& other) {
  const uint32_t offset = uint32_t(terms.size());
  terms.insert(terms.end(), other.terms.begin(), other.terms.end());
  for (Item item : other.items) {
    item.begin += offset;
    item.end += offset;
    items.push_back(item);
  }
}

}  // namespace aai
