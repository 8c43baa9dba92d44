#include "TranspositionTable.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace aai {

namespace {

// Probes land anywhere in the table: on large pages they miss the address cache far less often.
constexpr size_t LARGE_PAGE = size_t(2) << 20;

void* AllocateTable(size_t bytes) {
  const size_t rounded = (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  void* p = ::operator new(rounded, std::align_val_t(LARGE_PAGE), std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

}  // namespace

void TranspositionTable::Release::operator()(Bucket* b) const { ::operator delete(b, std::align_val_t(LARGE_PAGE)); }

void TranspositionTable::Resize(size_t megabytes) {
  if (megabytes < 1) megabytes = 1;
  size_t count = megabytes * 1024 * 1024 / sizeof(Bucket);
  buckets.reset();
  for (;;) {
    buckets.reset(static_cast<Bucket*>(AllocateTable(count * sizeof(Bucket))));
    if (buckets || count <= 1024) break;
    count /= 2;  // not enough memory: take what there is
  }
  bucketCount = buckets ? count : 0;
  Clear();
}

void TranspositionTable::Clear() {
  if (buckets) std::memset(static_cast<void*>(buckets.get()), 0, bucketCount * sizeof(Bucket));
  generation = 0;
}

void TranspositionTable::Store(Key key, int score, int eval, int depth, Bound bound, Move move) {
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
    if (bound != BOUND_EXACT && depth + 2 < target->depth && (target->genBound & ~3) == generation) {
      if (move && !target->move) target->move = move;
      return;
    }
    if (!move) move = target->move;
  } else {
    // Replace the entry worth least: shallow and old.
    int worst = 1 << 30;
    for (TTEntry& e : b->entries) {
      int age = ((generation - (e.genBound & ~3)) & 0xFF) / 4;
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
  target->genBound = uint8_t(generation | bound);
}

int TranspositionTable::Hashfull() const {
  if (bucketCount < 250) return 0;
  int used = 0;
  for (size_t i = 0; i < 250; ++i)
    for (const TTEntry& e : buckets[i].entries)
      if (e.GetBound() != BOUND_NONE && (e.genBound & ~3) == generation) ++used;
  return used;
}

}  // namespace aai
