/*
 * Allocates, clears and measures the transposition table, whose lookups and stores are inline in
 * the header. Nothing is held until Resize has run; while bucketCount is 0, probes and stores
 * return at once.
 */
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
  // The old table is freed before the new one is requested, so the two never take up memory
  // together; its entries are lost.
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

int TranspositionTable::Hashfull() const {
  if (bucketCount < 250) return 0;
  int used = 0;
  // 250 buckets of four entries make a sample of 1000, so the count is already in permille.
  // Entries last touched by an earlier search are left out.
  for (size_t i = 0; i < 250; ++i)
    for (const TTEntry& e : buckets[i].entries)
      if (e.GetBound() != BOUND_NONE && e.Generation() == generation) ++used;
  return used;
}

}  // namespace aai
