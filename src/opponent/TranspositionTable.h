#pragma once

#include <cstdint>
#include <memory>

namespace chess {

class Bitboard;

// A fixed-size, always-replace table of search results keyed by Zobrist key. Each slot keeps a
// fingerprint of the piece sets it was stored for, so that two different placements meeting
// under one key are noticed ("Key collision TYPE 1" in the developer log). The fingerprint is a
// copy, never a reference to a live position that may change or be gone.
class TranspositionTable {
public:
    enum NodeType : std::uint8_t { exact = 0, alphaCutoff = 1, betaCutoff = 2 };

    struct HashEntry {
        std::uint64_t key;
        std::uint8_t depth;
        NodeType nodeType;
        std::int32_t score;
        std::uint64_t bitboard;  // fingerprint of the 14 piece sets
    };

    static constexpr std::int32_t LookupFailed = -2000000000;

    explicit TranspositionTable(std::uint64_t size);

    void Clear();
    void AddEntry(std::uint8_t depth, NodeType nodeType, std::int32_t score,
                  std::uint64_t zobristKey, const Bitboard& bitboard);
    // The stored score for an exact entry of the key searched at least as deep; else
    // LookupFailed. alpha and beta take no part.
    std::int32_t LookupEvaluation(std::uint8_t depth, std::int32_t alpha, std::int32_t beta,
                                  std::uint64_t zobristKey) const;

    static std::uint64_t Fingerprint(const Bitboard& bitboard);

    std::unique_ptr<HashEntry[]> entries;
    std::uint64_t size;
};

}  // namespace chess
