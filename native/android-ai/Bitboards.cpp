#include "Bitboards.h"

#include <cstdlib>
#include <mutex>

namespace aai {

const AttackTables* gTables = nullptr;

namespace {

// Sliding attacks the slow way, used only to fill the magic tables.
Bitboard SlideAttacks(int sq, Bitboard occ, const int (*dirs)[2]) {
  Bitboard att = 0;
  for (int d = 0; d < 4; ++d) {
    int f = FileOf(sq), r = RankOf(sq);
    for (;;) {
      f += dirs[d][0];
      r += dirs[d][1];
      if (f < 0 || f > 7 || r < 0 || r > 7) break;
      int s = MakeSquare(f, r);
      att |= SquareBB(s);
      if (occ & SquareBB(s)) break;
    }
  }
  return att;
}

constexpr int ROOK_DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_DIRS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// xorshift64*: a fixed seed makes the magic search reproducible.
struct Prng {
  uint64_t s;
  uint64_t Next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ULL;
  }
  uint64_t Sparse() { return Next() & Next() & Next(); }
};

Bitboard gRookTable[0x19000];
Bitboard gBishopTable[0x1480];
AttackTables gStorage;

void InitMagics(Magic* magics, Bitboard* table, const int (*dirs)[2]) {
  Prng rng{0x9E3779B97F4A7C15ULL};
  Bitboard occupancy[4096], reference[4096];
  int epoch[4096] = {}, cnt = 0;
  Bitboard* next = table;
  for (int sq = 0; sq < 64; ++sq) {
    Bitboard edges = ((RankBB(0) | RankBB(7)) & ~RankBB(RankOf(sq))) |
                     ((FileBB(0) | FileBB(7)) & ~FileBB(FileOf(sq)));
    Magic& m = magics[sq];
    m.mask = SlideAttacks(sq, 0, dirs) & ~edges;
    m.shift = 64 - PopCount(m.mask);
    m.attacks = next;
    // Carry-rippler over all subsets of the mask.
    int size = 0;
    Bitboard b = 0;
    do {
      occupancy[size] = b;
      reference[size] = SlideAttacks(sq, b, dirs);
      ++size;
      b = (b - m.mask) & m.mask;
    } while (b);
    next += size;
    for (;;) {
      do {
        m.magic = rng.Sparse();
      } while (PopCount((m.magic * m.mask) >> 56) < 6);
      ++cnt;
      int i = 0;
      for (; i < size; ++i) {
        unsigned idx = m.Index(occupancy[i]);
        if (epoch[idx] < cnt) {
          epoch[idx] = cnt;
          m.attacks[idx] = reference[i];
        } else if (m.attacks[idx] != reference[i]) {
          break;
        }
      }
      if (i == size) break;
    }
  }
}

void Build() {
  AttackTables& t = gStorage;
  for (int sq = 0; sq < 64; ++sq) {
    Bitboard b = SquareBB(sq);
    t.pawn[WHITE][sq] = Shift<9>(b) | Shift<7>(b);
    t.pawn[BLACK][sq] = Shift<-7>(b) | Shift<-9>(b);
    Bitboard n = 0, k = 0;
    for (int df = -2; df <= 2; ++df)
      for (int dr = -2; dr <= 2; ++dr) {
        int f = FileOf(sq) + df, r = RankOf(sq) + dr;
        if (f < 0 || f > 7 || r < 0 || r > 7) continue;
        int ad = abs(df) + abs(dr);
        if (ad == 3 && df != 0 && dr != 0) n |= SquareBB(MakeSquare(f, r));
        if (abs(df) <= 1 && abs(dr) <= 1 && ad > 0) k |= SquareBB(MakeSquare(f, r));
      }
    t.knight[sq] = n;
    t.king[sq] = k;
  }
  InitMagics(t.rook, gRookTable, ROOK_DIRS);
  InitMagics(t.bishop, gBishopTable, BISHOP_DIRS);
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      int df = abs(FileOf(a) - FileOf(b)), dr = abs(RankOf(a) - RankOf(b));
      t.distance[a][b] = df > dr ? df : dr;
      t.between[a][b] = t.line[a][b] = 0;
      if (a == b) continue;
      const int(*dirs)[2] = nullptr;
      if (df == 0 || dr == 0)
        dirs = ROOK_DIRS;
      else if (df == dr)
        dirs = BISHOP_DIRS;
      if (!dirs) continue;
      Bitboard fromA = SlideAttacks(a, SquareBB(b), dirs), fromB = SlideAttacks(b, SquareBB(a), dirs);
      t.between[a][b] = fromA & fromB;
      t.line[a][b] = ((SlideAttacks(a, 0, dirs) & SlideAttacks(b, 0, dirs)) | SquareBB(a) | SquareBB(b));
    }
  gTables = &t;
}

}  // namespace

void InitTables() {
  static std::once_flag once;
  std::call_once(once, Build);
}

const AttackTables& Tables() {
  InitTables();
  return *gTables;
}

}  // namespace aai
