#pragma once

#include <array>
#include <cstdint>

namespace chess {

// Attack sets of sliding pieces for a given occupancy, by magic-multiplication look-up, and the
// ray and between-squares tables. Initialize() builds the look-up tables once (thread-safe);
// every Position construction calls it, so holders of a Position may use the look-ups directly.
struct SliderAttacks {
    struct Entry {
        std::uint64_t mask;
        std::uint64_t magic;
        const std::uint64_t* attacks;
        int shift;
    };

    static void Initialize();

    static std::uint64_t Bishop(int square, std::uint64_t occupied) {
        const Entry& e = bishopEntries[square];
        return e.attacks[((occupied & e.mask) * e.magic) >> e.shift];
    }
    static std::uint64_t Rook(int square, std::uint64_t occupied) {
        const Entry& e = rookEntries[square];
        return e.attacks[((occupied & e.mask) * e.magic) >> e.shift];
    }
    static std::uint64_t Queen(int square, std::uint64_t occupied) {
        return Bishop(square, occupied) | Rook(square, occupied);
    }
    // The squares strictly between two squares on one line (empty when not on a line).
    static std::uint64_t Between(int a, int b) { return between[a][b]; }
    // The squares from s outward in direction d (direction indices of Constants), s excluded.
    static std::uint64_t Ray(int d, int s) { return rays[d][s]; }

    static const std::array<std::array<std::uint64_t, 64>, 8> rays;
    static const std::array<std::array<std::uint64_t, 64>, 64> between;
    static inline Entry bishopEntries[64]{};
    static inline Entry rookEntries[64]{};
};

}  // namespace chess
