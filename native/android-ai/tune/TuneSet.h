// Positions prepared for fitting: each holds the counts of the weights it uses (from
// EvaluateTraced), its game phase and result, so its evaluation under any weights is a short sum.
#pragma once

#include <cstdint>
#include <vector>

#include "Evaluate.h"

namespace aai {

struct TuneSet {
  struct Term {
    uint16_t index;
    float coef;
  };
  struct Item {
    uint32_t begin, end;  // its terms
    float mgShare;        // phase / 24
    float egShare;        // (24 - phase) / 24 times the drawish-ending scale
    float result;         // White's side: the game's result, or after Blend the target
    bool scored;          // whether score holds the generator's search score
    float score;          // centipawns, White's side
  };
  std::vector<Term> terms;
  std::vector<Item> items;

  void Add(const Position& pos, double result, bool scored = false, int score = 0);
  // Replaces the result of every scored item by lambda * sigmoid(k * score) + (1 - lambda) * result:
  // the search's judgement of the position is a far less noisy target than one game's end.
  void Blend(double k, double lambda);
  void Append(const TuneSet& other);
  // White's view, in centipawns, with weights mg[i], eg[i].
  double Eval(const Item& item, const double* mg, const double* eg) const {
    double m = 0, e = 0;
    for (uint32_t t = item.begin; t < item.end; ++t) {
      m += terms[t].coef * mg[terms[t].index];
      e += terms[t].coef * eg[terms[t].index];
    }
    return m * item.mgShare + e * item.egShare;
  }
};

}  // namespace aai
