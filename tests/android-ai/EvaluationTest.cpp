// The evaluation's terms: each counts where it should, and both colours are treated alike.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MoveGen.h"
#include "RandomGames.h"

namespace {

// The same position with the colours exchanged and the board turned over.
std::string ColourFlipped(const std::string& fen) {
  std::istringstream in(fen);
  std::string board, side, castling, ep, rest;
  in >> board >> side >> castling >> ep;
  std::getline(in, rest);
  std::string flipped;
  for (size_t end = board.size(); end != std::string::npos;) {
    const size_t begin = board.rfind('/', end - 1);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    if (!flipped.empty()) flipped += '/';
    flipped += board.substr(from, end - from);
    end = begin;
  }
  auto swapCase = [](std::string s) {
    for (char& c : s) c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    return s;
  };
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return swapCase(flipped) + (side == "w" ? " b " : " w ") + (castling == "-" ? "-" : swapCase(castling)) + " " + ep +
         rest;
}

// The evaluation's trace of a position given by FEN.
aai::EvalTrace TraceOf(const char* fen) {
  aai::InitEngineTables();
  aai::Position pos;
  EXPECT_TRUE(pos.SetFen(fen)) << fen;
  aai::EvalTrace trace;
  aai::EvaluateTraced(pos, trace);
  return trace;
}

TEST(Evaluation, BothColoursAreTreatedAlike) {
  // Every term is written once for both colours: exchanging them must negate each count and
  // leave the value for the side to move unchanged.
  aai::InitEngineTables();
  // A net of random weights as well as the trained one: a swapped perspective or square shows.
  std::vector<int16_t> feature, bias, output;
  uint64_t seed = 5;
  for (int i = 0; i < aai::NET_INPUTS * aai::NET_HIDDEN; ++i)
    feature.push_back(int16_t(aai::NextRandom(seed) % 81) - 40);
  for (int i = 0; i < aai::NET_HIDDEN; ++i) bias.push_back(int16_t(aai::NextRandom(seed) % 121));
  for (int i = 0; i < aai::NET_OUTPUT_BUCKETS * 2 * aai::NET_HIDDEN; ++i)
    output.push_back(int16_t(aai::NextRandom(seed) % 6001) - 3000);
  std::vector<int32_t> outputBias;
  for (int i = 0; i < aai::NET_OUTPUT_BUCKETS; ++i)
    outputBias.push_back(int32_t(aai::NextRandom(seed) % 20001) - 10000);
  const aai::net::Weights net = {feature.data(), bias.data(), output.data(), outputBias.data()};
  int checked = 0, nonZero = 0;
  aai_test::ForEachRandomGamePosition(99, 30, 140, [&](const aai::Position& pos, const aai::MoveList&) {
    aai::Position flipped;
    ASSERT_TRUE(flipped.SetFen(ColourFlipped(pos.Fen()))) << pos.Fen();
    aai::EvalTrace a, b;
    const int value = aai::EvaluateTraced(pos, a);
    const int flippedValue = aai::EvaluateTraced(flipped, b);
    for (int i = 0; i < aai::w::COUNT; ++i) ASSERT_EQ(a.coef[i], -b.coef[i]) << pos.Fen() << " weight " << i;
    for (int c = 0; c < 2; ++c)
      for (int u = 0; u < aai::EvalTrace::UNITS; ++u)
        ASSERT_EQ(a.danger[c][u], b.danger[1 - c][u]) << pos.Fen() << " danger unit " << u;
    ASSERT_EQ(value, flippedValue) << pos.Fen();
    // The correction net sees the mirror from the other side's perspective: the same inputs.
    ASSERT_EQ(aai::Evaluate(pos), aai::Evaluate(flipped)) << pos.Fen();
    aai::Position withNet = pos;
    withNet.UseNet(net);
    flipped.UseNet(net);
    ASSERT_EQ(aai::Evaluate(withNet), aai::Evaluate(flipped)) << pos.Fen();
    nonZero += aai::Evaluate(withNet) != aai::EvaluateHandwritten(withNet);
    ++checked;
  });
  EXPECT_GT(checked, 2000);
  EXPECT_GT(nonZero, checked / 2);
}

TEST(Evaluation, PackedScoresGiveBackBothHalvesExactly) {
  // Negative halves borrow from the upper one; sums and counts must still come back exact, up to
  // the ends of the 16-bit range.
  const aai::Score cases[] = {{0, 0}, {1, -1}, {-1, 1}, {-300, -7}, {32767, -32768}, {-32768, 32767}, {123, 4567}};
  for (const aai::Score& a : cases) {
    const aai::PackedScore p(a);
    EXPECT_EQ(p.Mg(), a.mg);
    EXPECT_EQ(p.Eg(), a.eg);
    for (const aai::Score& b : cases) {
      const int n = (a.mg % 7) - 3;  // small counts of both signs, as terms use them
      const long mg = long(a.mg) * n - b.mg, eg = long(a.eg) * n - b.eg;
      if (mg < -32768 || mg > 32767 || eg < -32768 || eg > 32767) continue;
      aai::PackedScore s = p * n;
      s -= aai::PackedScore(b);
      EXPECT_EQ(s.Mg(), mg) << a.mg << "," << a.eg << " x " << n << " - " << b.mg << "," << b.eg;
      EXPECT_EQ(s.Eg(), eg) << a.mg << "," << a.eg << " x " << n << " - " << b.mg << "," << b.eg;
    }
  }
}

TEST(Evaluation, PieceAndThreatTermsCountWhereTheyShould) {
  // White's count minus Black's for one weight in small positions.
  struct Case {
    const char* fen;
    int weight;
    float count;
  };
  namespace w = aai::w;
  const Case cases[] = {
      // A knight on d5 held by the e4 pawn; a black pawn on c7 could one day chase it.
      {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", w::KNIGHT_OUTPOST, 1},
      {"4k3/2p5/8/3N4/4P3/8/8/4K3 w - - 0 1", w::KNIGHT_OUTPOST, 0},
      {"4k3/8/8/3B4/4P3/8/8/4K3 w - - 0 1", w::BISHOP_OUTPOST, 1},
      // The d3 knight stands behind its pawn and can jump to the outposts c5 and e5.
      {"4k3/8/8/8/3P4/3N4/8/4K3 w - - 0 1", w::MINOR_BEHIND_PAWN, 1},
      {"4k3/8/8/8/3P4/3N4/8/4K3 w - - 0 1", w::KNIGHT_REACHES_OUTPOST, 1},
      // The dark-squared bishop and its pawn on d2 (e2 is light).
      {"4k3/8/8/8/8/8/3PP3/2B1K3 w - - 0 1", w::BISHOP_PAWNS, 1},
      {"4k3/8/8/8/8/8/1B6/4K3 w - - 0 1", w::BISHOP_LONG_DIAGONAL, 1},
      {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", w::ROOK_SEVENTH, 1},
      {"8/R7/4k3/8/8/8/8/4K3 w - - 0 1", w::ROOK_SEVENTH, 0},
      // Without castling rights the rook behind the f1 king counts twice; Black's is free.
      {"r3k3/8/8/8/8/8/5PPP/5K1R w - - 0 1", w::ROOK_TRAPPED, 2},
      // Loose pieces attacked by a knight and by a rook; the e2 pawn can push to attack the d4 knight.
      {"4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", w::THREAT_MINOR_ON + aai::ROOK, 1},
      {"4k3/8/4n3/8/8/4R3/8/4K3 w - - 0 1", w::THREAT_ROOK_ON + aai::KNIGHT, 1},
      {"4k3/8/4n3/8/8/5R2/8/4K3 w - - 0 1", w::THREAT_ROOK_ON + aai::KNIGHT, 0},
      {"4k3/8/8/8/3n4/8/4P3/4K3 w - - 0 1", w::THREAT_PAWN_PUSH, 1},
      // The d5 passer (rank factor 2): its stop square is safe, but the king watches d7;
      // from h8 it watches nothing on the way.
      {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", w::PASSED_SAFE_STOP, 2},
      {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", w::PASSED_SAFE_PATH, 0},
      {"7k/8/8/3P4/8/8/8/4K3 w - - 0 1", w::PASSED_SAFE_PATH, 2},
      {"7k/8/R7/3P4/8/8/8/4K3 w - - 0 1", w::PASSED_DEFENDED_STOP, 2},
      // Kings and pawns: e1 is four steps from its a2 pawn, e8 six from it and has none of its own.
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", w::KING_PAWN_DISTANCE, 4},
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", w::KING_PAWN_DISTANCE + 1, -6},
      // No pawn on files e-h for the g1 king; the d7 pawn covers the e8 king's files c-f.
      {"4k3/3p4/8/8/8/8/P7/6K1 w - - 0 1", w::PAWNLESS_FLANK, 1},
      // Seven pawns make the knight count twice; the black rook without pawns counts -5.
      {"r3k3/8/8/8/8/8/PPPPPPP1/1N2K3 w - - 0 1", w::PIECE_BY_PAWNS, 2},
      {"r3k3/8/8/8/8/8/PPPPPPP1/1N2K3 w - - 0 1", w::PIECE_BY_PAWNS + 2, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceOf(c.fen).coef[c.weight], c.count) << c.fen << " weight " << c.weight;
}

TEST(Evaluation, RookEndingsAPawnUpAreScaledDown) {
  // The share of the end-game value kept: half with every pawn on one wing, three quarters with
  // pawns on both; two pawns more, or other pieces on the board, keep it whole.
  struct Case {
    const char* fen;
    float scale;
  };
  const Case cases[] = {
      {"8/8/4k3/8/4P3/8/3R1r2/4K3 w - - 0 1", 0.5f},   {"r3k3/6p1/8/8/8/8/8/R3K3 b - - 0 1", 0.5f},
      {"r3k3/6p1/8/8/8/8/P5P1/R3K3 w - - 0 1", 0.75f}, {"r3k3/8/8/8/8/8/P5PP/R3K3 w - - 0 1", 1.0f},
      {"rn2k3/8/8/8/8/8/6P1/RN2K3 w - - 0 1", 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TraceOf(c.fen).egScale, c.scale) << c.fen;
}

}  // namespace
