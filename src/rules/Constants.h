#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace chess {

// Square indices: a1 = 0, b1 = 1, ... h1 = 7, a2 = 8, ... h8 = 63. The file is index & 7, the rank
// index >> 3. Nested in a holder so the 64 names do not flood the namespace; reached as
// Squares::e4 (also Bitboard::Squares, FEN::Squares, SquareCentric::Squares).
struct SquareNames {
    // clang-format off
    enum Squares : std::uint8_t {
        a1, b1, c1, d1, e1, f1, g1, h1,
        a2, b2, c2, d2, e2, f2, g2, h2,
        a3, b3, c3, d3, e3, f3, g3, h3,
        a4, b4, c4, d4, e4, f4, g4, h4,
        a5, b5, c5, d5, e5, f5, g5, h5,
        a6, b6, c6, d6, e6, f6, g6, h6,
        a7, b7, c7, d7, e7, f7, g7, h7,
        a8, b8, c8, d8, e8, f8, g8, h8,
    };
    // clang-format on
};
using Squares = SquareNames::Squares;

// The index change of one step in each direction.
enum class CompassRose : std::int8_t {
    noWe = 7,
    nort = 8,
    noEa = 9,
    west = -1,
    east = 1,
    soWe = -9,
    sout = -8,
    soEa = -7,
};

// Static geometry, built once at compile time. Direction indices follow directionOffsets:
// 0 up, 1 down, 2 left, 3 right, 4 up-left, 5 down-right, 6 up-right, 7 down-left; index ^ 1 is the
// opposite direction, 0..3 are the rook directions and 4..7 the bishop directions.
struct Constants {
    static constexpr std::int32_t positiveInfinity = 50000000;
    static constexpr std::int32_t negativeInfinity = -50000000;

    static constexpr std::array<std::int32_t, 8> directionOffsets = {8, -8, -1, 1, 7, -7, 9, -9};

    static constexpr std::array<std::uint64_t, 8> rankMasks = {
        0xFFULL,         0xFF00ULL,         0xFF0000ULL,         0xFF000000ULL,
        0xFF00000000ULL, 0xFF0000000000ULL, 0xFF000000000000ULL, 0xFF00000000000000ULL};

    // h-file first: the mask of file f (0 = a) is fileMasks[7 - f].
    static constexpr std::array<std::uint64_t, 8> fileMasks = {
        0x8080808080808080ULL, 0x4040404040404040ULL, 0x2020202020202020ULL, 0x1010101010101010ULL,
        0x0808080808080808ULL, 0x0404040404040404ULL, 0x0202020202020202ULL, 0x0101010101010101ULL};

    // [0] the sixth rank (target squares when White captures), [1] the third rank.
    static constexpr std::array<std::uint64_t, 2> enEpssantMasks = {0x0000FF0000000000ULL,
                                                                    0x0000000000FF0000ULL};

    // Indexed by colour index * 2 + castling side (0 queen side, 1 king side).
    static constexpr std::array<std::uint64_t, 4> castleEmptyMasks = {
        0x000000000000000EULL, 0x0000000000000060ULL, 0x0E00000000000000ULL, 0x6000000000000000ULL};
    static constexpr std::array<std::uint64_t, 4> castleNotAttackedMask = {
        0x000000000000001CULL, 0x0000000000000070ULL, 0x1C00000000000000ULL, 0x7000000000000000ULL};

    // Squares a one-step shift by +9, +1, -7, -8, -9, -1, +7, +8 reaches without wrapping.
    static constexpr std::array<std::uint64_t, 8> wrapMasks = {
        0xFEFEFEFEFEFEFE00ULL, 0xFEFEFEFEFEFEFEFEULL, 0x00FEFEFEFEFEFEFEULL, 0x00FFFFFFFFFFFFFFULL,
        0x007F7F7F7F7F7F7FULL, 0x7F7F7F7F7F7F7F7FULL, 0x7F7F7F7F7F7F7F00ULL, 0xFFFFFFFFFFFFFF00ULL};

    // Row 0: a6..h6 (White captures), row 1: a3..h3 (Black captures).
    static constexpr std::array<std::array<std::uint8_t, 8>, 2> enPassantFileToIndex = [] {
        std::array<std::array<std::uint8_t, 8>, 2> table{};
        for (int c = 0; c < 2; ++c) {
            for (int f = 0; f < 8; ++f) table[c][f] = static_cast<std::uint8_t>(40 + f - 24 * c);
        }
        return table;
    }();

    // Counted by walking, so a step that wraps around an edge ends the count.
    static constexpr std::array<std::array<std::uint8_t, 64>, 8> squaresToEdge = [] {
        std::array<std::array<std::uint8_t, 64>, 8> table{};
        for (int d = 0; d < 8; ++d) {
            for (int s = 0; s < 64; ++s) {
                int count = 0;
                int previous = s;
                for (;;) {
                    const int t = s + directionOffsets[d] * (count + 1);
                    if (t < 0 || t > 63) break;
                    const int dr = (t >> 3) - (previous >> 3);
                    const int df = (t & 7) - (previous & 7);
                    const int jump = (dr < 0 ? -dr : dr) > (df < 0 ? -df : df)
                                         ? (dr < 0 ? -dr : dr)
                                         : (df < 0 ? -df : df);
                    if (jump != 1) break;
                    ++count;
                    previous = t;
                }
                table[d][s] = static_cast<std::uint8_t>(count);
            }
        }
        return table;
    }();

    // {file, rank} of each square (file first).
    static constexpr std::array<std::array<std::uint8_t, 2>, 64> indexToRankFileTable = [] {
        std::array<std::array<std::uint8_t, 2>, 64> table{};
        for (int s = 0; s < 64; ++s) {
            table[s] = {static_cast<std::uint8_t>(s & 7), static_cast<std::uint8_t>(s >> 3)};
        }
        return table;
    }();

    static constexpr std::array<std::uint64_t, 64> primitiveBitboards = [] {
        std::array<std::uint64_t, 64> table{};
        for (int s = 0; s < 64; ++s) table[s] = 1ULL << s;
        return table;
    }();
};

// Bit primitives of the innermost loops.
struct BitOps {
    // De Bruijn bit-scan table.
    static constexpr std::array<std::int32_t, 64> index64 = {
        0,  47, 1,  56, 48, 27, 2,  60, 57, 49, 41, 37, 28, 16, 3,  61, 54, 58, 35, 52, 50, 42,
        21, 44, 38, 32, 29, 23, 17, 11, 4,  62, 46, 55, 26, 59, 40, 36, 15, 53, 34, 51, 20, 43,
        31, 22, 10, 45, 25, 39, 14, 33, 19, 30, 9,  24, 13, 18, 8,  12, 7,  6,  5,  63};

    static constexpr bool IsEmpty(std::uint64_t bitboard) { return bitboard == 0; }
    static constexpr bool IsSinglePopulated(std::uint64_t bitboard) {
        return bitboard != 0 && (bitboard & (bitboard - 1)) == 0;
    }
    static constexpr std::int32_t PopulationCount(std::uint64_t bitboard) {
        return std::popcount(bitboard);
    }
    // The lowest square of the set; 63 for the empty set (callers test the square afterwards).
    static constexpr std::int32_t BitScanForward(std::uint64_t bitboard) {
        return index64[((bitboard ^ (bitboard - 1)) * 0x03F79D71B4CB0A89ULL) >> 58];
    }
};

}  // namespace chess
