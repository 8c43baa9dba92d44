/*
 * Fills the shared attack tables: pawn, knight and king attacks first, then the magic lookups for
 * rooks and bishops, then distance, between and line for each pair of squares. A slow ray walk
 * supplies the reference attacks that the magic tables store and the rays that the pair tables
 * intersect. The inline lookups read the tables without checking that they are built, so
 * InitTables or Tables must have run before the first lookup.
 */
#include "Bitboards.h"

#include <cstdlib>
#include <mutex>

namespace aai {

AttackTables gAttackTables;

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
      // The blocker's square is added before the ray stops, so the first occupied square counts as
      // attacked whichever side owns the piece.
      if (occ & SquareBB(s)) break;
    }
  }
  return att;
}

constexpr int ROOK_DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_DIRS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// xorshift64*: a fixed seed makes the magic search reproducible.
struct Prng {
  // Must not be zero: the shifts and xors would then yield zero for ever.
  uint64_t s;
  uint64_t Next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ULL;
  }
  // And-ing three draws leaves about one bit in eight set; multipliers with few bits are far
  // likelier to work as magics.
  uint64_t Sparse() { return Next() & Next() & Next(); }
};

// Magic multipliers found once by the trial search below (fixed seed) and kept, so that start-up
// needs only one verification pass. A multiplier that fails verification is searched again.
constexpr uint64_t ROOK_MAGICS[64] = {
    0x1080004008801020ULL, 0x0840092002c03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL, 0x4200100420080200ULL,
    0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL, 0x0404800084400220ULL, 0x0000401000402000ULL,
    0x0086001081220440ULL, 0x0408800800100280ULL, 0x000a001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL,
    0x0442000102105084ULL, 0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021d00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000a0001768104ULL, 0x0000800080204009ULL,
    0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL, 0x0442000a00049020ULL, 0x2100040080020080ULL,
    0x0800120400900148ULL, 0x0010040a00128541ULL, 0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL,
    0x0610008410800800ULL, 0x0400802402800800ULL, 0xc100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000a0020ULL, 0x0004080004008080ULL,
    0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL, 0x0088403882010200ULL, 0x0820400080210100ULL,
    0x0110910040a00300ULL, 0x0801100280080480ULL, 0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL,
    0x0091800041000080ULL, 0x0000209300488001ULL, 0x04c1002414824001ULL, 0x020020000b001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084c0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};
constexpr uint64_t BISHOP_MAGICS[64] = {
    0x10102002004a1420ULL, 0x8020040400584008ULL, 0x10510800811201c8ULL, 0x5204042080000088ULL, 0x2204106880000002ULL,
    0x1401042004000000ULL, 0x0400880410042004ULL, 0x0028208200a02020ULL, 0x1500241990010e00ULL, 0x8001200182020a40ULL,
    0x40004101030b0000ULL, 0x8002041042000100ULL, 0x4010011041020038ULL, 0x0000010421044000ULL, 0x1500210808020a00ULL,
    0x8000088400880520ULL, 0x0405004010040100ULL, 0x1005823210040108ULL, 0x2708008102040011ULL, 0x4048200404009100ULL,
    0x0018104101400024ULL, 0x0003000601190101ULL, 0x8004803108491000ULL, 0x8014241200820800ULL, 0x0006e080100c3040ULL,
    0x0501044a11041800ULL, 0x9020300008004045ULL, 0x0894080000220040ULL, 0x1001010083104000ULL, 0x5004030040900080ULL,
    0x000400422c012400ULL, 0x0002128698404812ULL, 0x1010108404900440ULL, 0x0928021182084100ULL, 0x2006080409020024ULL,
    0x1010202020180080ULL, 0xa010008200202200ULL, 0x2098015100019004ULL, 0x0002041440810811ULL, 0x802a02020000b098ULL,
    0x0009015090004060ULL, 0x4000821082081001ULL, 0x0100210040420800ULL, 0x0800004010488a00ULL, 0x2000081104004040ULL,
    0x4c8e029015000082ULL, 0x0420340322224842ULL, 0x1298260043400210ULL, 0x0000822802400008ULL, 0x00008a0101600000ULL,
    0x3040003412080021ULL, 0x3040290220884800ULL, 0x4a1500401041004aULL, 0x8010200282020781ULL, 0x0020203142209091ULL,
    0x0070300600902110ULL, 0x0040808800b62048ULL, 0x0000810400c44420ULL, 0x00080400440c0441ULL, 0x8340080020840411ULL,
    0x0000000104208200ULL, 0x0000800810d00080ULL, 0x0400530411080200ULL, 0x4040702400932244ULL,
};

// Room for 2^(mask bits) entries summed over the squares. For rooks that is 4 corners x 4096 + 24
// edge squares x 2048 + 36 inner squares x 1024 = 102400 = 0x19000.
Bitboard gRookTable[0x19000];
Bitboard gBishopTable[0x1480];

void InitMagics(Magic* magics, Bitboard* table, const int (*dirs)[2], const uint64_t* known) {
  Prng rng{0x9E3779B97F4A7C15ULL};
  // 4096 = 2^12 is the largest subset count, that of a rook in a corner.
  Bitboard occupancy[4096], reference[4096];
  int epoch[4096] = {}, cnt = 0;
  Bitboard* next = table;
  for (int sq = 0; sq < 64; ++sq) {
    // A blocker on the last square of a ray changes nothing, so edges are left out of the mask
    // unless the piece stands on that edge itself. A rook on a1 keeps a2-a7 and b1-g1: 12 bits,
    // shift 52.
    Bitboard edges = ((RankBB(0) | RankBB(7)) & ~RankBB(RankOf(sq))) | ((FileBB(0) | FileBB(7)) & ~FileBB(FileOf(sq)));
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
      // Subtracting the mask steps to its next subset and wraps to 0 after the full one. Mask 101
      // gives 000, 001, 100, 101, then 000 ends the loop.
      b = (b - m.mask) & m.mask;
    } while (b);
    // Slices are packed end to end, each exactly as long as its square has subsets.
    next += size;
    for (bool first = true;; first = false) {
      if (first) {
        m.magic = known[sq];
      } else {
        do {
          m.magic = rng.Sparse();
        } while (PopCount((m.magic * m.mask) >> 56) < 6);
      }
      // A new number for each attempt makes slots written by earlier attempts or squares count as
      // empty, without clearing epoch. It starts at 1 because 0 means never written.
      ++cnt;
      int i = 0;
      for (; i < size; ++i) {
        unsigned idx = m.Index(occupancy[i]);
        if (epoch[idx] < cnt) {
          epoch[idx] = cnt;
          m.attacks[idx] = reference[i];
        } else if (m.attacks[idx] != reference[i]) {
          // Two occupancies may share a slot if their attacks are equal; only a differing result
          // rules the multiplier out.
          break;
        }
      }
      if (i == size) break;
    }
  }
}

void Build() {
  AttackTables& t = gAttackTables;
  for (int sq = 0; sq < 64; ++sq) {
    Bitboard b = SquareBB(sq);
    // Shift drops pawns that would wrap round the board: from a2 (square 8) only 17, b3, remains.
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
  InitMagics(t.rook, gRookTable, ROOK_DIRS, ROOK_MAGICS);
  InitMagics(t.bishop, gBishopTable, BISHOP_DIRS, BISHOP_MAGICS);
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      int df = abs(FileOf(a) - FileOf(b)), dr = abs(RankOf(a) - RankOf(b));
      // The larger of the two differences is the number of king steps: a1 to c2 gives 2.
      t.distance[a][b] = df > dr ? df : dr;
      // Stays empty for equal squares and for pairs that share no rank, file or diagonal.
      t.between[a][b] = t.line[a][b] = 0;
      if (a == b) continue;
      const int(*dirs)[2] = nullptr;
      if (df == 0 || dr == 0)
        dirs = ROOK_DIRS;
      else if (df == dr)
        dirs = BISHOP_DIRS;
      if (!dirs) continue;
      Bitboard fromA = SlideAttacks(a, SquareBB(b), dirs), fromB = SlideAttacks(b, SquareBB(a), dirs);
      // Each ray stops on the other square, and neither piece attacks its own, so both ends fall
      // out. For a1 and d1 this leaves b1 and c1; neighbours give an empty set.
      t.between[a][b] = fromA & fromB;
      // On an empty board the common squares run edge to edge but lack a and b themselves, hence
      // the two added bits.
      t.line[a][b] = ((SlideAttacks(a, 0, dirs) & SlideAttacks(b, 0, dirs)) | SquareBB(a) | SquareBB(b));
    }
}

}  // namespace

void InitTables() {
  static std::once_flag once;
  // Threads that arrive during the build wait here until it is finished; later calls return at
  // once.
  std::call_once(once, Build);
}

const AttackTables& Tables() {
  InitTables();
  return gAttackTables;
}

}  // namespace aai
