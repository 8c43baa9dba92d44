/*
 * Builds, at compile time, the sets of squares that pieces reach from each of the 64 squares of an
 * empty board. A square index holds the file in its low three bits and the rank above them, and
 * steps are plain index offsets. Where a step could run over a side edge onto another rank, files
 * and ranks are compared to drop it. The results become the shared tables at the end, which need
 * no set-up call.
 */
#include "rules/PrecomputedMoveData.h"

namespace chess {
namespace {

using Table = PrecomputedMoveData::Table;

constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr int FileOf(int s) { return s & 7; }
constexpr int RankOf(int s) { return s >> 3; }
constexpr bool OnBoard(int s) { return s >= 0 && s < 64; }

constexpr Table PawnAttacks(int offsetA, int offsetB) {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        for (int offset : {offsetA, offsetB}) {
            const int t = s + offset;
            // From square 7, +9 gives 16, which is file 0 and two ranks up, so it is dropped.
            // OnBoard keeps the shift count within 0 to 63.
            if (OnBoard(t) && Abs(FileOf(t) - FileOf(s)) == 1 && Abs(RankOf(t) - RankOf(s)) == 1) {
                table[s] |= 1ULL << t;
            }
        }
    }
    return table;
}

constexpr Table PawnPushes(bool white) {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        const int rank = RankOf(s);
        if (white) {
            // A push from the last rank would shift by 64 or more, which is undefined.
            if (rank == 7) continue;
            table[s] = 1ULL << (s + 8);
            if (rank == 1) table[s] |= 1ULL << (s + 16);
        } else {
            if (rank == 0) continue;
            table[s] = 1ULL << (s - 8);
            if (rank == 6) table[s] |= 1ULL << (s - 16);
        }
    }
    return table;
}

constexpr Table KnightAttacks() {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        for (int offset : PrecomputedMoveData::knightAttackOffsets) {
            const int t = s + offset;
            if (OnBoard(t) && Abs(FileOf(t) - FileOf(s)) + Abs(RankOf(t) - RankOf(s)) == 3) {
                table[s] |= 1ULL << t;
            }
        }
    }
    return table;
}

constexpr Table BishopAttacks() {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        for (int offset : {7, -7, 9, -9}) {
            for (int t = s + offset; OnBoard(t); t += offset) {
                // Comparing with the start square is enough: at the first wrapped step the file
                // and rank distances add up to 7 or 9, so they cannot be equal.
                if (Abs(FileOf(t) - FileOf(s)) != Abs(RankOf(t) - RankOf(s))) break;
                table[s] |= 1ULL << t;
            }
        }
    }
    return table;
}

constexpr Table RookAttacks() {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        for (int offset : {8, -8, -1, 1}) {
            for (int t = s + offset; OnBoard(t); t += offset) {
                // From square 0, the +1 walk also takes 8 after 7, which is harmless because 8
                // shares file 0 and belongs to the set anyway; 9 ends it.
                if (FileOf(t) != FileOf(s) && RankOf(t) != RankOf(s)) break;
                table[s] |= 1ULL << t;
            }
        }
    }
    return table;
}

constexpr Table QueenAttacks() {
    Table table{};
    const Table bishop = BishopAttacks();
    const Table rook = RookAttacks();
    for (int s = 0; s < 64; ++s) table[s] = bishop[s] | rook[s];
    return table;
}

constexpr Table KingAttacks() {
    Table table{};
    for (int s = 0; s < 64; ++s) {
        for (int offset : PrecomputedMoveData::directionOffsets) {
            const int t = s + offset;
            const int df = Abs(FileOf(t) - FileOf(s));
            const int dr = Abs(RankOf(t) - RankOf(s));
            // The larger distance must be 1: from 7, +1 gives 8, seven files away, so it is
            // rejected.
            if (OnBoard(t) && (df > dr ? df : dr) == 1) table[s] |= 1ULL << t;
        }
    }
    return table;
}

}  // namespace

constexpr Table PrecomputedMoveData::pawnAttacksWhite = PawnAttacks(7, 9);
constexpr Table PrecomputedMoveData::pawnAttacksBlack = PawnAttacks(-7, -9);
constexpr Table PrecomputedMoveData::pawnPushesWhite = PawnPushes(true);
constexpr Table PrecomputedMoveData::pawnPushesBlack = PawnPushes(false);
constexpr Table PrecomputedMoveData::knightAttacks = KnightAttacks();
constexpr Table PrecomputedMoveData::bishopAttacks = BishopAttacks();
constexpr Table PrecomputedMoveData::rookAttacks = RookAttacks();
constexpr Table PrecomputedMoveData::queenAttacks = QueenAttacks();
constexpr Table PrecomputedMoveData::kingAttacks = KingAttacks();

}  // namespace chess
