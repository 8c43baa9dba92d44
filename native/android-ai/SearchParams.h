// The search's numeric constants (margins, reduction terms, divisors, depth limits) in one struct,
// so that they can be tuned together. The product reads them as compile-time constants; a build
// with ANDROID_AI_TUNING makes them settable as UCI options, for the SPSA driver in tune/.
#pragma once

namespace aai {

struct SearchParams {
  // Late-move reductions: base + ln(depth) ln(moves) / divisor, both in hundredths.
  int lmrBase = 90;
  int lmrDivisor = 214;
  // History bonus: min(mul * depth - sub, max).
  int historyBonusMul = 186;
  int historyBonusSub = 87;
  int historyBonusMax = 1402;
  int qsDeltaMargin = 195;
  int rfpDepth = 5;
  int rfpMargin = 61;
  int rfpImproving = 26;
  int razorDepth = 4;
  int razorMargin = 214;
  int nmpBase = 4;
  int nmpEvalDiv = 180;
  int lmpDepth = 5;
  int lmpBase = 9;
  int futilityDepth = 7;
  int futilityBase = 80;
  int futilityMul = 91;
  int historyPruneDepth = 7;
  int historyPruneMul = 4083;
  int seeQuietDepth = 1;
  int seeQuietMul = 55;
  int seeNoisyDepth = 1;
  int seeNoisyMul = 115;
  int seeNoisyHistDiv = 49;
  int lmrQuietHistDiv = 9084;
  int lmrCaptureHistDiv = 6115;
  int lmrDeeperBase = 64;
  int lmrShallower = 13;
  int aspirationDelta = 17;
  int aspirationGrowth = 8;
  // Singular extension from this depth, against alternatives below the stored score by
  // mul * depth / 100; extended twice when they fall a margin lower, at most max times a line.
  int singularDepth = 8;
  int singularBetaMul = 209;
  int doubleExtMargin = 13;
  int doubleExtMax = 6;
  int iirDepth = 4;
  // Checks are extended when they lose at most this much by exchange (below 0: win at least).
  int checkExtSee = -14;
};

// Name, field, allowed range and the SPSA perturbation size of each tunable constant.
struct TunableParam {
  const char* name;
  int SearchParams::*field;
  int min, max;
  double step;
};

inline constexpr TunableParam TUNABLE_PARAMS[] = {
    {"LmrBase", &SearchParams::lmrBase, 0, 150, 8},
    {"LmrDivisor", &SearchParams::lmrDivisor, 150, 350, 12},
    {"HistoryBonusMul", &SearchParams::historyBonusMul, 80, 300, 12},
    {"HistoryBonusSub", &SearchParams::historyBonusSub, 0, 300, 15},
    {"HistoryBonusMax", &SearchParams::historyBonusMax, 600, 3000, 120},
    {"QsDeltaMargin", &SearchParams::qsDeltaMargin, 50, 400, 15},
    {"RfpDepth", &SearchParams::rfpDepth, 3, 12, 1},
    {"RfpMargin", &SearchParams::rfpMargin, 30, 150, 6},
    {"RfpImproving", &SearchParams::rfpImproving, 0, 60, 4},
    {"RazorDepth", &SearchParams::razorDepth, 1, 6, 1},
    {"RazorMargin", &SearchParams::razorMargin, 100, 500, 20},
    {"NmpBase", &SearchParams::nmpBase, 1, 6, 1},
    {"NmpEvalDiv", &SearchParams::nmpEvalDiv, 80, 400, 20},
    {"LmpDepth", &SearchParams::lmpDepth, 2, 12, 1},
    {"LmpBase", &SearchParams::lmpBase, 0, 10, 1},
    {"FutilityDepth", &SearchParams::futilityDepth, 4, 12, 1},
    {"FutilityBase", &SearchParams::futilityBase, 0, 250, 12},
    {"FutilityMul", &SearchParams::futilityMul, 30, 200, 8},
    {"HistoryPruneDepth", &SearchParams::historyPruneDepth, 1, 8, 1},
    {"HistoryPruneMul", &SearchParams::historyPruneMul, 1000, 8000, 400},
    {"SeeQuietDepth", &SearchParams::seeQuietDepth, 1, 12, 1},
    {"SeeQuietMul", &SearchParams::seeQuietMul, 10, 120, 5},
    {"SeeNoisyDepth", &SearchParams::seeNoisyDepth, 1, 10, 1},
    {"SeeNoisyMul", &SearchParams::seeNoisyMul, 30, 200, 8},
    {"SeeNoisyHistDiv", &SearchParams::seeNoisyHistDiv, 16, 256, 8},
    {"LmrQuietHistDiv", &SearchParams::lmrQuietHistDiv, 3000, 20000, 700},
    {"LmrCaptureHistDiv", &SearchParams::lmrCaptureHistDiv, 2000, 16000, 600},
    {"LmrDeeperBase", &SearchParams::lmrDeeperBase, 10, 150, 6},
    {"LmrShallower", &SearchParams::lmrShallower, 0, 40, 3},
    {"AspirationDelta", &SearchParams::aspirationDelta, 6, 50, 2},
    {"AspirationGrowth", &SearchParams::aspirationGrowth, 0, 40, 3},
    {"SingularDepth", &SearchParams::singularDepth, 4, 14, 1},
    {"SingularBetaMul", &SearchParams::singularBetaMul, 50, 500, 20},
    {"DoubleExtMargin", &SearchParams::doubleExtMargin, 0, 60, 3},
    {"DoubleExtMax", &SearchParams::doubleExtMax, 0, 16, 1},
    {"IirDepth", &SearchParams::iirDepth, 2, 10, 1},
    {"CheckExtSee", &SearchParams::checkExtSee, -100, 300, 15},
};

#ifdef ANDROID_AI_TUNING
extern SearchParams params;
// Sets one constant (clamped to its range) and refreshes the tables built from the constants.
void SetSearchParam(const TunableParam& param, int value);
#else
inline constexpr SearchParams params{};
#endif

}  // namespace aai
