/*
 * Stores search results in a fixed array where the Zobrist key modulo the size picks the slot.
 * AddEntry writes over whatever the slot held, and LookupEvaluation returns a score only when the
 * full key, the depth and the node type fit. The fingerprint serves AddEntry alone, to log a clash
 * of placements.
 */
#include "opponent/TranspositionTable.h"

#include <algorithm>

#include "rules/Bitboard.h"
#include "rules/DevLog.h"

namespace chess {

// A size of 0 becomes 1, so the modulo never divides by zero. Clear must run because the new array
// starts with indeterminate values.
TranspositionTable::TranspositionTable(std::uint64_t size)
    : entries(new HashEntry[size == 0 ? 1 : size]), size(size == 0 ? 1 : size) {
    Clear();
}

void TranspositionTable::Clear() { std::fill_n(entries.get(), size, HashEntry{}); }

std::uint64_t TranspositionTable::Fingerprint(const Bitboard& bitboard) {
    // A multiply-rotate mix of every set: unrelated to the Zobrist numbers, so a Zobrist
    // collision between two placements almost never collides here too.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    // Each round mixes in the hash so far, so the order of the sets counts as well as their
    // contents.
    for (std::uint64_t set : bitboard.pieces) {
        hash ^= set + 0x632BE59BD9B4E019ull + (hash << 6) + (hash >> 2);
        hash *= 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
    }
    return hash;
}

void TranspositionTable::AddEntry(std::uint8_t depth, NodeType nodeType, std::int32_t score,
                                  std::uint64_t zobristKey, const Bitboard& bitboard) {
    HashEntry& slot = entries[zobristKey % size];
    const std::uint64_t fingerprint = Fingerprint(bitboard);
    if (slot.key == zobristKey && slot.bitboard != fingerprint) {
        DevLog("Key collision TYPE 1");
    }
    slot = HashEntry{zobristKey, depth, nodeType, score, fingerprint};
}

std::int32_t TranspositionTable::LookupEvaluation(std::uint8_t depth, std::int32_t /*alpha*/,
                                                  std::int32_t /*beta*/,
                                                  std::uint64_t zobristKey) const {
    const HashEntry& slot = entries[zobristKey % size];
    // A result stored at depth 4 answers a request for depth 3 but not for depth 5. Cutoff entries
    // are only bounds and never match.
    if (slot.key == zobristKey && slot.depth >= depth && slot.nodeType == exact) {
        return slot.score;
    }
    return LookupFailed;
}

}  // namespace chess
