// Attack tables: leaper tables and magic bitboards for the sliders, built once on first use.
#pragma once

#include "Types.h"

namespace aai {

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard RANK_1 = 0xFFULL;
constexpr Bitboard SquareBB(int sq) { return 1ULL << sq; }
constexpr Bitboard FileBB(int file) { return FILE_A << file; }
constexpr Bitboard RankBB(int rank) { return RANK_1 << (8 * rank); }

inline int PopCount(Bitboard b) { return __builtin_popcountll(b); }
inline int Lsb(Bitboard b) { return __builtin_ctzll(b); }
inline int Msb(Bitboard b) { return 63 - __builtin_clzll(b); }
inline int PopLsb(Bitboard& b) {
  int s = Lsb(b);
  b &= b - 1;
  return s;
}
inline bool MoreThanOne(Bitboard b) { return (b & (b - 1)) != 0; }

template <int D>
constexpr Bitboard Shift(Bitboard b) {
  if constexpr (D == 8) return b << 8;
  if constexpr (D == -8) return b >> 8;
  if constexpr (D == 9) return (b & ~FileBB(7)) << 9;
  if constexpr (D == 7) return (b & ~FILE_A) << 7;
  if constexpr (D == -7) return (b & ~FileBB(7)) >> 7;
  if constexpr (D == -9) return (b & ~FILE_A) >> 9;
  return 0;
}

struct Magic {
  Bitboard mask;
  Bitboard magic;
  Bitboard* attacks;
  int shift;
  unsigned Index(Bitboard occ) const { return unsigned(((occ & mask) * magic) >> shift); }
};

struct AttackTables {
  Bitboard pawn[2][64];
  Bitboard knight[64];
  Bitboard king[64];
  Bitboard between[64][64];  // squares strictly between two aligned squares
  Bitboard line[64][64];     // the whole line through two aligned squares
  Magic rook[64];
  Magic bishop[64];
  int distance[64][64];
};

// Built on first call (thread-safe static); read-only afterwards.
const AttackTables& Tables();
void InitTables();

// The tables themselves, read directly by the lookups below (no pointer to follow first).
extern AttackTables gAttackTables;

inline Bitboard PawnAttacks(Color c, int sq) { return gAttackTables.pawn[c][sq]; }
inline Bitboard KnightAttacks(int sq) { return gAttackTables.knight[sq]; }
inline Bitboard KingAttacks(int sq) { return gAttackTables.king[sq]; }
inline Bitboard RookAttacks(int sq, Bitboard occ) {
  const Magic& m = gAttackTables.rook[sq];
  return m.attacks[m.Index(occ)];
}
inline Bitboard BishopAttacks(int sq, Bitboard occ) {
  const Magic& m = gAttackTables.bishop[sq];
  return m.attacks[m.Index(occ)];
}
inline Bitboard QueenAttacks(int sq, Bitboard occ) { return RookAttacks(sq, occ) | BishopAttacks(sq, occ); }
inline Bitboard Between(int a, int b) { return gAttackTables.between[a][b]; }
inline Bitboard Line(int a, int b) { return gAttackTables.line[a][b]; }
inline int Distance(int a, int b) { return gAttackTables.distance[a][b]; }

template <Color C>
constexpr Bitboard PawnAttacksBB(Bitboard pawns) {
  return C == WHITE ? Shift<9>(pawns) | Shift<7>(pawns) : Shift<-7>(pawns) | Shift<-9>(pawns);
}

}  // namespace aai
