// The minimum of a function with one minimum on [lo, hi], by golden-section search: the tuning
// tools fit the scale of their sigmoid with it.
#pragma once

#include <cmath>

namespace aai {

template <typename F>
double GoldenSectionMinimum(double lo, double hi, int steps, F f) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  double fa = f(a), fb = f(b);
  for (int i = 0; i < steps; ++i) {
    if (fa < fb) {
      hi = b, b = a, fb = fa;
      a = hi - g * (hi - lo);
      fa = f(a);
    } else {
      lo = a, a = b, fa = fb;
      b = lo + g * (hi - lo);
      fb = f(b);
    }
  }
  return (lo + hi) / 2;
}

}  // namespace aai
