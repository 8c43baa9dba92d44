// Transposition table: buckets of four 16-byte entries, one cache line each, sized by Hash (MB).
#pragma once

#include <cstddef>
#include <memory>

#include "Types.h"

namespace aai {

enum Bound : uint8_t { BOUND_NONE = 0, BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

struct TTEntry {
  uint64_t key;
  Move move;
  int16_t score;
  int16_t eval;
  uint8_t depth;
  uint8_t genBound;  // generation in the upper 5 bits, the line-only mark, bound in the lower 2
  Bound GetBound() const { return Bound(genBound & 3); }
  // The score rests on a repetition in the line that found it: it holds for the rest of that
  // search only, and a later search sees the entry without a bound.
  bool LineOnly() const { return genBound & LINE_ONLY; }
  uint8_t Generation() const { return genBound & ~(LINE_ONLY | 3); }
  static constexpr uint8_t LINE_ONLY = 4, GENERATION_STEP = 8;
};

// Megabytes a table may take without exhausting the machine: half the memory available now,
// within the process's address-space and data limits.
size_t SpareMemoryMegabytes();

class TranspositionTable {
 public:
  TranspositionTable() = default;  // holds nothing until Resize
  void Resize(size_t megabytes);
  void Clear();
  void NewSearch() { generation = uint8_t(generation + TTEntry::GENERATION_STEP); }
  // Returns the entry for key, or nullptr. An entry without a bound holds the static evaluation
  // only (of a node cut before it searched a move).
  const TTEntry* Probe(Key key) const;
  // Starts loading the bucket of key so that the probe a little later finds it in cache.
  void Prefetch(Key key) const {
    if (bucketCount) __builtin_prefetch(BucketOf(key));
  }
  void Store(Key key, int score, int eval, int depth, Bound bound, Move move, bool lineOnly = false);
  int Hashfull() const;

 private:
  // One cache line each, so that a probe touches one line only.
  struct alignas(64) Bucket {
    TTEntry entries[4];
  };
  Bucket* BucketOf(Key key) const {
    __extension__ typedef unsigned __int128 Wide;
    return &buckets[size_t((Wide(key) * bucketCount) >> 64)];
  }
  struct Release {
    size_t bytes;  // the size the table was allocated with
    void operator()(Bucket* b) const;
  };
  std::unique_ptr<Bucket[], Release> buckets;
  size_t bucketCount = 0;
  uint8_t generation = 0;
};

inline const TTEntry* TranspositionTable::Probe(Key key) const {
  if (!bucketCount) return nullptr;
  Bucket* b = BucketOf(key);
  for (TTEntry& e : b->entries)
    if (e.key == key) {
      if (e.LineOnly() && e.Generation() != generation)
        e.genBound = generation;  // an earlier search's line: keep the move and evaluation only
      else
        e.genBound = uint8_t(generation | (e.genBound & (TTEntry::LINE_ONLY | 3)));  // refresh the age
      return &e;
    }
  return nullptr;
}

inline void TranspositionTable::Store(Key key, int score, int eval, int depth, Bound bound, Move move, bool lineOnly) {
  if (!bucketCount) return;
  Bucket* b = BucketOf(key);
  TTEntry* target = nullptr;
  for (TTEntry& e : b->entries)
    if (e.key == key) {
      target = &e;
      break;
    }
  if (target) {
    // Keep a deeper result of this search unless the new one is exact.
    if (bound != BOUND_EXACT && depth + 2 < target->depth && target->Generation() == generation) {
      if (move && !target->move) target->move = move;
      return;
    }
    if (!move) move = target->move;
  } else {
    // Replace the entry worth least: shallow and old.
    int worst = 1 << 30;
    for (TTEntry& e : b->entries) {
      int age = ((generation - e.Generation()) & 0xFF) / TTEntry::GENERATION_STEP;
      int worth = e.depth - 8 * age;
      if (e.GetBound() == BOUND_NONE) worth = -1000;
      if (worth < worst) {
        worst = worth;
        target = &e;
      }
    }
  }
  target->key = key;
  target->move = move;
  target->score = int16_t(score);
  target->eval = int16_t(eval);
  target->depth = uint8_t(depth < 0 ? 0 : depth);
  target->genBound = uint8_t(generation | (lineOnly ? TTEntry::LINE_ONLY : 0) | bound);
}

}  // namespace aai
