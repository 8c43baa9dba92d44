/*
 * Builds the read-only tables behind the sliding-piece look-ups. The ray and between tables are
 * computed at compile time, the magic tables at run time by the first Initialize(). For each
 * square, Fill derives an occupancy mask, walks the rays for every subset of it and stores each
 * result in the slot that Bishop() or Rook() will later compute. Both piece kinds share one
 * storage block, divided by a running offset, so the block must hold the sum of all table sizes.
 */
#include "rules/SliderAttacks.h"

#include <bit>
#include <mutex>
#include <vector>

#include "rules/Constants.h"

namespace chess {
namespace {

constexpr std::array<std::array<std::uint64_t, 64>, 8> RAYS_TABLE = [] {
    std::array<std::array<std::uint64_t, 64>, 8> rays{};
    for (int d = 0; d < 8; ++d) {
        for (int s = 0; s < 64; ++s) {
            std::uint64_t set = 0;
            int t = s;
            // squaresToEdge bounds the walk; adding the offset alone would wrap from one edge of
            // the board to the other.
            for (int i = 0; i < Constants::squaresToEdge[d][s]; ++i) {
                t += Constants::directionOffsets[d];
                set |= 1ULL << t;
            }
            rays[d][s] = set;
        }
    }
    return rays;
}();

constexpr std::array<std::array<std::uint64_t, 64>, 64> BETWEEN_TABLE = [] {
    std::array<std::array<std::uint64_t, 64>, 64> between{};
    for (int a = 0; a < 64; ++a) {
        for (int d = 0; d < 8; ++d) {
            std::uint64_t walked = 0;
            int t = a;
            for (int i = 0; i < Constants::squaresToEdge[d][a]; ++i) {
                t += Constants::directionOffsets[d];
                // Stored before t joins the walked set, so neither end square is included. From
                // square 0 upward, 8 gets an empty set, 16 gets bit 8, and 24 gets bits 8 and 16.
                // Pairs on no common line keep the initial zero.
                between[a][t] = walked;
                walked |= 1ULL << t;
            }
        }
    }
    return between;
}();

// Walks the rays; used only to fill the tables.
std::uint64_t SlowAttacks(int square, std::uint64_t occupied, int firstDirection) {
    std::uint64_t attacks = 0;
    for (int d = firstDirection; d < firstDirection + 4; ++d) {
        int t = square;
        for (int i = 0; i < Constants::squaresToEdge[d][square]; ++i) {
            t += Constants::directionOffsets[d];
            attacks |= 1ULL << t;
            // The blocker is already in the set when the walk stops, so the first occupied square
            // counts as attacked whatever its colour.
            if (occupied & (1ULL << t)) break;
        }
    }
    return attacks;
}

// The occupancy squares that matter: each ray without its last square.
std::uint64_t RelevantMask(int square, int firstDirection) {
    std::uint64_t mask = 0;
    for (int d = firstDirection; d < firstDirection + 4; ++d) {
        const std::uint64_t ray = RAYS_TABLE[d][square];
        // On an edge square some rays are empty; the bit counts below would then give -1 or 64,
        // which are invalid shifts.
        if (ray == 0) continue;
        // Positive offsets raise the square index, so the farthest square is the highest bit; for
        // negative ones it is the lowest. That square is attacked whether occupied or not, so it
        // need not enlarge the table. A rook on square 0 keeps 8 to 48 and 1 to 6, 12 bits in all.
        const int last =
            Constants::directionOffsets[d] > 0 ? 63 - std::countl_zero(ray) : std::countr_zero(ray);
        mask |= ray & ~(1ULL << last);
    }
    return mask;
}

using Entry = SliderAttacks::Entry;

// Multipliers that map every relevant occupancy of a square to its own slot (or to a slot of an
// occupancy with the same attacks). They were found once by a seeded random search; any such
// multiplier works, the tests check every occupancy subset against a ray walk.
constexpr std::uint64_t BISHOP_MAGICS[64] = {
    0x10102002004A1420ULL, 0x8020040400584008ULL, 0x10510800811201C8ULL, 0x5204042080000088ULL,
    0x2204106880000002ULL, 0x1401042004000000ULL, 0x0400880410042004ULL, 0x0028208200A02020ULL,
    0x1500241990010E00ULL, 0x8001200182020A40ULL, 0x40004101030B0000ULL, 0x8002041042000100ULL,
    0x4010011041020038ULL, 0x0000010421044000ULL, 0x1500210808020A00ULL, 0x8000088400880520ULL,
    0x0405004010040100ULL, 0x1005823210040108ULL, 0x2708008102040011ULL, 0x4048200404009100ULL,
    0x0018104101400024ULL, 0x0003000601190101ULL, 0x8004803108491000ULL, 0x8014241200820800ULL,
    0x0006E080100C3040ULL, 0x0501044A11041800ULL, 0x9020300008004045ULL, 0x0894080000220040ULL,
    0x1001010083104000ULL, 0x5004030040900080ULL, 0x000400422C012400ULL, 0x0002128698404812ULL,
    0x1010108404900440ULL, 0x0928021182084100ULL, 0x2006080409020024ULL, 0x1010202020180080ULL,
    0xA010008200202200ULL, 0x2098015100019004ULL, 0x0002041440810811ULL, 0x802A02020000B098ULL,
    0x0009015090004060ULL, 0x4000821082081001ULL, 0x0100210040420800ULL, 0x0800004010488A00ULL,
    0x2000081104004040ULL, 0x4C8E029015000082ULL, 0x0420340322224842ULL, 0x1298260043400210ULL,
    0x0000822802400008ULL, 0x00008A0101600000ULL, 0x3040003412080021ULL, 0x3040290220884800ULL,
    0x4A1500401041004AULL, 0x8010200282020781ULL, 0x0020203142209091ULL, 0x0070300600902110ULL,
    0x0040808800B62048ULL, 0x0000810400C44420ULL, 0x00080400440C0441ULL, 0x8340080020840411ULL,
    0x0000000104208200ULL, 0x0000800810D00080ULL, 0x0400530411080200ULL, 0x4040702400932244ULL,
};
constexpr std::uint64_t ROOK_MAGICS[64] = {
    0x1080004008801020ULL, 0x0840092002C03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL,
    0x4200100420080200ULL, 0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL,
    0x0404800084400220ULL, 0x0000401000402000ULL, 0x0086001081220440ULL, 0x0408800800100280ULL,
    0x000A001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL, 0x0442000102105084ULL,
    0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021D00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000A0001768104ULL,
    0x0000800080204009ULL, 0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL,
    0x0442000A00049020ULL, 0x2100040080020080ULL, 0x0800120400900148ULL, 0x0010040A00128541ULL,
    0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL, 0x0610008410800800ULL,
    0x0400802402800800ULL, 0xC100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000A0020ULL,
    0x0004080004008080ULL, 0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL,
    0x0088403882010200ULL, 0x0820400080210100ULL, 0x0110910040A00300ULL, 0x0801100280080480ULL,
    0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL, 0x0091800041000080ULL,
    0x0000209300488001ULL, 0x04C1002414824001ULL, 0x020020000B001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084C0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};

// One block of attack sets for all squares of both kinds; filled once, read-only afterwards.
std::vector<std::uint64_t>& Storage() {
    // 5248 is the sum of the bishop table sizes over all squares, 102400 that of the rook tables.
    // The vector must not be resized after filling, because the entries point into it.
    static std::vector<std::uint64_t> storage(5248 + 102400);
    return storage;
}

void Fill(Entry* entries, const std::uint64_t* magics, int firstDirection, std::size_t& offset) {
    std::vector<std::uint64_t>& storage = Storage();
    for (int s = 0; s < 64; ++s) {
        Entry& entry = entries[s];
        entry.mask = RelevantMask(s, firstDirection);
        entry.magic = magics[s];
        // The top bits of the product form the index, one per mask bit: 12 mask bits give a shift
        // of 52 and 4096 slots.
        entry.shift = 64 - std::popcount(entry.mask);
        entry.attacks = storage.data() + offset;
        std::uint64_t subset = 0;
        do {
            // The index formula must stay the same as in Bishop() and Rook().
            storage[offset + ((subset * entry.magic) >> entry.shift)] =
                SlowAttacks(s, subset, firstDirection);
            // Steps to the next subset of the mask in rising order and returns to 0 after the full
            // mask. Mask 101 (binary) gives 000, 001, 100, 101, then 000. Testing at the end lets
            // the empty subset be filled too.
            subset = (subset - entry.mask) & entry.mask;
        } while (subset != 0);
        // The next square's table starts right behind this one; the reference carries the position
        // on to the next call.
        offset += std::size_t{1} << (64 - entry.shift);
    }
}

}  // namespace

// Both tables have constant initialisers, so they can be read without Initialize().
const std::array<std::array<std::uint64_t, 64>, 8> SliderAttacks::rays = RAYS_TABLE;
const std::array<std::array<std::uint64_t, 64>, 64> SliderAttacks::between = BETWEEN_TABLE;

// Must finish before the first Bishop() or Rook() call, since the entries start with null attack
// pointers. Concurrent callers wait for the running fill. Directions 4 to 7 are the diagonals and
// 0 to 3 the straight lines.
void SliderAttacks::Initialize() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::size_t offset = 0;
        Fill(bishopEntries, BISHOP_MAGICS, 4, offset);
        Fill(rookEntries, ROOK_MAGICS, 0, offset);
    });
}

}  // namespace chess
