#include "Evaluate.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace aai {

namespace {

struct Score {
  int mg = 0, eg = 0;
  Score& operator+=(Score o) {
    mg += o.mg;
    eg += o.eg;
    return *this;
  }
  Score& operator-=(Score o) {
    mg -= o.mg;
    eg -= o.eg;
    return *this;
  }
};
constexpr Score S(int mg, int eg) { return Score{mg, eg}; }
inline Score operator*(Score s, int k) { return Score{s.mg * k, s.eg * k}; }

constexpr Score MATERIAL[6] = {S(85, 110), S(330, 300), S(345, 320), S(470, 530), S(1000, 960), S(0, 0)};
constexpr int PHASE_WEIGHT[6] = {0, 1, 1, 2, 4, 0};

// Piece-square values from White's side, filled once from simple shapes: knights and bishops
// like the centre, rooks the seventh rank and central files, the king its castled corner in the
// middle game and the centre in the end game, pawns gain as they advance.
Score gPst[6][64];

void BuildPst() {
  static const int KING_MG[8][8] = {
      {18, 28, 8, -8, -8, 8, 28, 18},         {6, 6, -8, -20, -20, -8, 6, 6},
      {-18, -24, -30, -36, -36, -30, -24, -18}, {-30, -36, -42, -48, -48, -42, -36, -30},
      {-40, -46, -52, -58, -58, -52, -46, -40}, {-50, -56, -62, -68, -68, -62, -56, -50},
      {-55, -60, -65, -70, -70, -65, -60, -55}, {-60, -65, -70, -75, -75, -70, -65, -60}};
  static const int PAWN_MG[8][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},       {-4, 2, 2, -10, -10, 6, 8, -2}, {-4, 0, 4, 6, 6, 0, 2, -4},
      {-6, -2, 8, 18, 18, 6, -2, -6}, {-2, 2, 10, 22, 22, 10, 2, -2}, {4, 10, 18, 28, 28, 18, 10, 4},
      {30, 35, 40, 45, 45, 40, 35, 30}, {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int sq = 0; sq < 64; ++sq) {
    const int f = FileOf(sq), r = RankOf(sq);
    // Ring 0 is the four centre squares, ring 3 the edge.
    const int ring = std::max(std::abs(2 * f - 7), std::abs(2 * r - 7)) / 2;
    const bool longDiagonal = (f == r) || (f + r == 7);
    gPst[PAWN][sq] = S(PAWN_MG[r][f], r == 0 || r == 7 ? 0 : (r - 1) * 6 - 6);
    static const int N_MG[4] = {22, 12, -6, -32}, N_EG[4] = {12, 6, -6, -26};
    gPst[KNIGHT][sq] = S(N_MG[ring] + (r >= 4 && r <= 5 ? 6 : 0), N_EG[ring]);
    static const int B_MG[4] = {10, 8, 0, -12}, B_EG[4] = {6, 4, 0, -10};
    gPst[BISHOP][sq] = S(B_MG[ring] + (longDiagonal ? 6 : 0) - (r == 0 ? 6 : 0), B_EG[ring]);
    gPst[ROOK][sq] = S((r == 6 ? 14 : 0) + (f == 3 || f == 4 ? 6 : 0) - (f == 0 || f == 7 ? 3 : 0),
                       (r == 6 ? 8 : 0));
    static const int Q_MG[4] = {4, 3, 0, -6}, Q_EG[4] = {12, 6, 0, -12};
    gPst[QUEEN][sq] = S(Q_MG[ring] - (r >= 2 ? 0 : 0), Q_EG[ring]);
    static const int K_EG[4] = {30, 16, 0, -28};
    gPst[KING][sq] = S(KING_MG[r][f], K_EG[ring]);
  }
}

constexpr Score MOBILITY[6] = {S(0, 0), S(5, 5), S(5, 6), S(3, 5), S(1, 3), S(0, 0)};
constexpr int MOBILITY_CENTER[6] = {0, 4, 6, 6, 12, 0};
constexpr Score PASSED[8] = {S(0, 0), S(4, 12), S(8, 18), S(14, 32), S(30, 58), S(56, 100), S(90, 150), S(0, 0)};
constexpr Score ISOLATED = S(-10, -14);
constexpr Score DOUBLED = S(-10, -22);
constexpr Score BACKWARD = S(-6, -8);
constexpr Score CONNECTED[8] = {S(0, 0), S(3, 2), S(5, 4), S(8, 8), S(14, 16), S(24, 30), S(40, 50), S(0, 0)};
constexpr Score BISHOP_PAIR = S(30, 55);
constexpr Score ROOK_OPEN = S(26, 10);
constexpr Score ROOK_SEMI_OPEN = S(12, 6);
constexpr Score THREAT_BY_PAWN = S(45, 35);
constexpr Score THREAT_BY_MINOR = S(22, 20);
constexpr Score HANGING = S(20, 12);
constexpr Score TEMPO = S(12, 6);
constexpr int KING_ATTACK_WEIGHT[6] = {0, 22, 20, 40, 70, 0};
constexpr int SHIELD_MISSING = 14;

std::once_flag gPstOnce;

inline Bitboard ForwardFiles(Color c, int sq) {
  // All squares in front of sq on its own and the two neighbouring files.
  Bitboard files = FileBB(FileOf(sq));
  Bitboard adj = ((files << 1) & ~FILE_A) | ((files >> 1) & ~FileBB(7));
  Bitboard span = files | adj;
  const int r = RankOf(sq);
  Bitboard front = c == WHITE ? (r >= 7 ? 0 : ~0ULL << (8 * (r + 1))) : (r == 0 ? 0 : ~0ULL >> (8 * (8 - r)));
  return span & front;
}

inline Bitboard FrontSpan(Color c, int sq) {
  const int r = RankOf(sq);
  Bitboard front = c == WHITE ? (r >= 7 ? 0 : ~0ULL << (8 * (r + 1))) : (r == 0 ? 0 : ~0ULL >> (8 * (8 - r)));
  return FileBB(FileOf(sq)) & front;
}

inline Bitboard AdjacentFiles(int f) {
  Bitboard files = FileBB(f);
  return ((files << 1) & ~FILE_A) | ((files >> 1) & ~FileBB(7));
}

// Pawn structure of one side, which depends on the pawns alone; also finds the passed pawns.
template <Color Us>
Score PawnStructure(const Position& pos, const Bitboard attackedByPawns[2], Bitboard& passed) {
  constexpr Color Them = Color(Us ^ 1);
  Score s;
  const Bitboard ourPawns = pos.Pieces(Us, PAWN), theirPawns = pos.Pieces(Them, PAWN);
  passed = 0;
  Bitboard b = ourPawns;
  while (b) {
    const int sq = PopLsb(b);
    const int f = FileOf(sq), rr = RelativeRank(Us, sq);
    const Bitboard adj = AdjacentFiles(f);
    if (!(ourPawns & adj)) s += ISOLATED;
    if (FrontSpan(Us, sq) & ourPawns) s += DOUBLED;
    const Bitboard phalanx = ourPawns & adj & RankBB(RankOf(sq));
    const bool supported = (PawnAttacks(Them, sq) & ourPawns) != 0;
    if (phalanx || supported) s += CONNECTED[rr] * (phalanx ? 2 : 1);
    else if ((ourPawns & adj) && !(ForwardFiles(Them, sq + (Us == WHITE ? 8 : -8)) & adj & ourPawns) &&
             (attackedByPawns[Them] & SquareBB(sq + (Us == WHITE ? 8 : -8))))
      s += BACKWARD;
    if (!(ForwardFiles(Us, sq) & theirPawns)) passed |= SquareBB(sq);
  }
  return s;
}

template <Color Us>
Score EvaluateSide(const Position& pos, const Bitboard attackedByPawns[2], Bitboard passed, Bitboard attacks[2],
                   int& kingDanger) {
  constexpr Color Them = Color(Us ^ 1);
  Score s;
  const Bitboard occ = pos.Pieces();
  const Bitboard ourPawns = pos.Pieces(Us, PAWN), theirPawns = pos.Pieces(Them, PAWN);
  const int theirKing = pos.KingSquare(Them), ourKing = pos.KingSquare(Us);
  const Bitboard theirKingZone = KingAttacks(theirKing) | SquareBB(theirKing) |
                                 (Us == WHITE ? KingAttacks(theirKing) >> 8 : KingAttacks(theirKing) << 8);
  int attackers = 0, attackWeight = 0;
  const Bitboard mobilityArea = ~pos.Pieces(Us) & ~attackedByPawns[Them];

  // Material and piece-square values.
  for (int pt = PAWN; pt <= KING; ++pt) {
    Bitboard b = pos.Pieces(Us, PieceType(pt));
    while (b) {
      int sq = PopLsb(b);
      s += MATERIAL[pt];
      s += gPst[pt][RelativeSquare(Us, sq)];
    }
  }

  // Passed pawns (found with the pawn structure): worth more when the path is free and the
  // enemy king is far.
  Bitboard b = passed;
  while (b) {
    const int sq = PopLsb(b);
    const int f = FileOf(sq), rr = RelativeRank(Us, sq);
    Score p = PASSED[rr];
    const int stop = sq + (Us == WHITE ? 8 : -8);
    if (rr >= 3) {
      const int w = rr - 2;
      p.eg += w * (Distance(theirKing, stop) * 5 - Distance(ourKing, stop) * 2);
      if (!(FrontSpan(Us, sq) & occ)) p += S(w * 2, w * 6);
      else if (pos.PieceOn(stop) != NO_PIECE) p.eg -= w * 5;
    }
    // Unstoppable in a pawn ending: the enemy king is outside the square.
    if (!pos.HasNonPawnMaterial(Them)) {
      const int promo = MakeSquare(f, Us == WHITE ? 7 : 0);
      const int pawnDist = std::min(5, 7 - rr);
      if (Distance(theirKing, promo) - (pos.SideToMove() == Them ? 1 : 0) > pawnDist) p.eg += 400;
    }
    s += p;
  }

  // Pieces: mobility, king attack, files.
  auto piece = [&](PieceType pt) {
    Bitboard pieces = pos.Pieces(Us, pt);
    while (pieces) {
      const int sq = PopLsb(pieces);
      Bitboard att = pt == KNIGHT   ? KnightAttacks(sq)
                     : pt == BISHOP ? BishopAttacks(sq, occ ^ pos.Pieces(Us, QUEEN))
                     : pt == ROOK   ? RookAttacks(sq, occ ^ pos.Pieces(Us, ROOK, QUEEN))
                                    : QueenAttacks(sq, occ);
      attacks[Us] |= att;
      s += MOBILITY[pt] * (PopCount(att & mobilityArea) - MOBILITY_CENTER[pt]);
      if (att & theirKingZone) {
        ++attackers;
        attackWeight += KING_ATTACK_WEIGHT[pt] * (1 + PopCount(att & theirKingZone) / 2);
      }
      if (pt == ROOK) {
        const Bitboard file = FileBB(FileOf(sq));
        if (!(file & ourPawns)) s += (file & theirPawns) ? ROOK_SEMI_OPEN : ROOK_OPEN;
      }
    }
  };
  piece(KNIGHT);
  piece(BISHOP);
  piece(ROOK);
  piece(QUEEN);
  if (PopCount(pos.Pieces(Us, BISHOP)) >= 2) s += BISHOP_PAIR;

  // Threats: enemy pieces attacked by our pawns or minors.
  const Bitboard theirPieces = pos.Pieces(Them) & ~theirPawns & ~pos.Pieces(Them, KING);
  s += THREAT_BY_PAWN * PopCount(attackedByPawns[Us] & theirPieces);
  (void)THREAT_BY_MINOR;

  // King danger we cause: grows with the number and weight of attackers.
  if (attackers >= 2 || (attackers == 1 && pos.Pieces(Us, QUEEN))) {
    kingDanger = attackWeight * std::min(attackers, 5) / 4;
    if (!pos.Pieces(Us, QUEEN)) kingDanger /= 2;
  } else {
    kingDanger = 0;
  }
  return s;
}

template <Color Us>
int KingShelter(const Position& pos) {
  // Pawns in front of our king (middle game only): missing or far advanced shield pawns cost.
  const int ksq = pos.KingSquare(Us);
  const int r = RankOf(ksq);
  const Bitboard ahead = Us == WHITE ? (r >= 7 ? 0 : ~0ULL << (8 * (r + 1))) : (r == 0 ? 0 : ~0ULL >> (8 * (8 - r)));
  const Bitboard ourPawns = pos.Pieces(Us, PAWN) & ahead;
  int penalty = 0;
  const int kf = std::clamp(FileOf(ksq), 1, 6);
  for (int f = kf - 1; f <= kf + 1; ++f) {
    const Bitboard filePawns = ourPawns & FileBB(f);
    if (!filePawns) {
      penalty += 2 * SHIELD_MISSING;
      if (!(pos.Pieces(~Us, PAWN) & FileBB(f))) penalty += SHIELD_MISSING;
      continue;
    }
    const int nearest = Us == WHITE ? Lsb(filePawns) : Msb(filePawns);
    if (std::abs(RankOf(nearest) - r) > 2) penalty += SHIELD_MISSING;
  }
  return penalty;
}

}  // namespace

void PawnTable::Resize(size_t count) { entries.assign(count, PawnEntry{}); }

int Evaluate(const Position& pos, PawnTable* pawns) {
  std::call_once(gPstOnce, BuildPst);
  Bitboard attackedByPawns[2] = {PawnAttacksBB<WHITE>(pos.Pieces(WHITE, PAWN)),
                                 PawnAttacksBB<BLACK>(pos.Pieces(BLACK, PAWN))};
  Bitboard attacks[2] = {attackedByPawns[WHITE], attackedByPawns[BLACK]};
  // Pawn structure and king shelter depend only on pawns and kings: cached by that key.
  PawnEntry local;
  PawnEntry* pe = pawns ? pawns->Find(pos.PawnKey()) : &local;
  if (pe == &local || pe->key != pos.PawnKey() || !pe->valid) {
    const Score w = PawnStructure<WHITE>(pos, attackedByPawns, pe->passed[WHITE]);
    const Score bl = PawnStructure<BLACK>(pos, attackedByPawns, pe->passed[BLACK]);
    pe->mg = w.mg - bl.mg;
    pe->eg = w.eg - bl.eg;
    pe->shelter = KingShelter<BLACK>(pos) - KingShelter<WHITE>(pos);
    pe->key = pos.PawnKey();
    pe->valid = true;
  }
  int dangerToBlack = 0, dangerToWhite = 0;
  Score s = EvaluateSide<WHITE>(pos, attackedByPawns, pe->passed[WHITE], attacks, dangerToBlack);
  s -= EvaluateSide<BLACK>(pos, attackedByPawns, pe->passed[BLACK], attacks, dangerToWhite);
  s += S(pe->mg, pe->eg);

  // Hanging pieces: attacked and not defended.
  const Bitboard hangingBlack = pos.Pieces(BLACK) & ~pos.Pieces(BLACK, PAWN) & attacks[WHITE] & ~attacks[BLACK];
  const Bitboard hangingWhite = pos.Pieces(WHITE) & ~pos.Pieces(WHITE, PAWN) & attacks[BLACK] & ~attacks[WHITE];
  s += HANGING * (PopCount(hangingBlack) - PopCount(hangingWhite));

  s.mg += dangerToBlack - dangerToWhite;
  s.mg += pe->shelter;
  s += pos.SideToMove() == WHITE ? TEMPO : TEMPO * -1;

  int phase = 0;
  for (int pt = KNIGHT; pt <= QUEEN; ++pt) phase += PHASE_WEIGHT[pt] * PopCount(pos.Pieces(PieceType(pt)));
  phase = std::min(phase, 24);
  int eg = s.eg;
  // Drawish endings: the stronger side without pawns and at most a minor piece up.
  const Color strong = eg > 0 ? WHITE : BLACK;
  if (!pos.Pieces(strong, PAWN) && pos.NonPawnMaterial(strong) - pos.NonPawnMaterial(~strong) <= PIECE_VALUE[BISHOP])
    eg /= pos.NonPawnMaterial(strong) <= PIECE_VALUE[BISHOP] ? 16 : 4;
  // Opposite-coloured bishops alone are hard to win.
  constexpr Bitboard DARK = 0xAA55AA55AA55AA55ULL;
  if (phase == 2 && PopCount(pos.Pieces(WHITE, BISHOP)) == 1 && PopCount(pos.Pieces(BLACK, BISHOP)) == 1 &&
      !!(pos.Pieces(WHITE, BISHOP) & DARK) != !!(pos.Pieces(BLACK, BISHOP) & DARK))
    eg /= 2;
  int v = (s.mg * phase + eg * (24 - phase)) / 24;
  return pos.SideToMove() == WHITE ? v : -v;
}

}  // namespace aai
