// Positions prepared for fitting: each holds the counts of the weights it uses (from
// EvaluateTraced), its game phase and result, so its evaluation under any weights is a short sum,
// and the counts of the king danger units, whose capped square is added to it.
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
    uint32_t danger[3];   // its danger units in dangerTerms: White's attack from [0], Black's from [1], to [2]
    float mgShare;        // phase / 24
    float egShare;        // (24 - phase) / 24 times the drawish-ending scale
    float result;         // White's side: the game's result, or after Blend the target
    bool scored;          // whether score holds the generator's search score
    float score;          // centipawns, White's side
  };
  std::vector<Term> terms;
  std::vector<Term> dangerTerms;
  std::vector<Item> items;

  void Add(const Position& pos, double result, bool scored = false, int score = 0);
  // Replaces the result of every scored item by lambda * sigmoid(k * score) + (1 - lambda) * result:
  // the search's judgement of the position is a far less noisy target than one game's end.
  void Blend(double k, double lambda);
  void Append(const TuneSet& other);
  // White's view, in centipawns, with weights mg[i], eg[i].
  double Eval(const Item& item, const double* mg, const double* eg) const;
  // Adds d times the derivative of Eval(item) by each weight to g (middle game in g[0, COUNT),
  // end game in g[COUNT, 2 COUNT)).
  void AddGradient(const Item& item, const double* mg, const double* eg, double d, double* g) const;

 private:
  // One side's danger under the middle-game units, before the cap.
  double Danger(const Item& item, int side, const double* mg) const;
};

}  // namespace aai
