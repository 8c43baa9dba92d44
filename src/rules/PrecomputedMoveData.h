#pragma once

#include <array>
#include <cstdint>

namespace chess {

// Per-square attack and push sets on an empty board, built once at compile time and shared
// read-only. A pawn table read for the other colour answers the reverse question: the White
// pawns attacking s stand on pawnAttacksBlack[s].
struct PrecomputedMoveData {
    using Table = std::array<std::uint64_t, 64>;

    static constexpr std::array<std::int32_t, 8> directionOffsets = {8, -8, -1, 1, 7, -7, 9, -9};
    static constexpr std::array<std::int32_t, 8> knightAttackOffsets = {15, 17, -17, -15,
                                                                        10, -6, 6,   -10};

    static const Table pawnAttacksWhite;
    static const Table pawnAttacksBlack;
    static const Table pawnPushesWhite;
    static const Table pawnPushesBlack;
    static const Table knightAttacks;
    static const Table bishopAttacks;
    static const Table rookAttacks;
    static const Table queenAttacks;
    static const Table kingAttacks;
};

}  // namespace chess
