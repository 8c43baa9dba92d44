#include "TranspositionTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace aai {

namespace {

// Probes land anywhere in the table: on large pages they miss the address cache far less often.
constexpr size_t LARGE_PAGE = size_t(2) << 20;

size_t RoundedSize(size_t bytes) { return (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE; }

#if defined(__linux__)
// Fresh anonymous pages read as zero and are only backed when first written, so a new table of
// any size is ready at once instead of after clearing every byte of it.
void* AllocateTable(size_t bytes, bool& zeroed) {
  const size_t rounded = RoundedSize(bytes);
  void* raw = mmap(nullptr, rounded + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  // Keep the large-page-aligned part; give back the rest.
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  if (aligned > start) munmap(raw, aligned - start);
  const size_t tail = start + rounded + LARGE_PAGE - (aligned + rounded);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
  void* p = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  zeroed = true;
  return p;
}

void FreeTable(void* p, size_t bytes) { munmap(p, RoundedSize(bytes)); }
#else
void* AllocateTable(size_t bytes, bool& zeroed) {
  zeroed = false;
  return ::operator new(RoundedSize(bytes), std::align_val_t(LARGE_PAGE), std::nothrow);
}

void FreeTable(void* p, size_t) { ::operator delete(p, std::align_val_t(LARGE_PAGE)); }
#endif

}  // namespace

size_t SpareMemoryMegabytes() {
  size_t spare = std::numeric_limits<size_t>::max() / 2;
#if defined(__linux__)
  constexpr size_t MB = size_t(1) << 20;
  const long pageSize = sysconf(_SC_PAGESIZE);
  // Memory the system can hand out without swapping (free plus reclaimable cache).
  unsigned long availableKb = 0;
  if (FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, meminfo))
      if (std::sscanf(line, "MemAvailable: %lu kB", &availableKb) == 1) break;
    std::fclose(meminfo);
  }
  if (availableKb == 0 && pageSize > 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    if (pages > 0) availableKb = (unsigned long)(pages) * (unsigned long)(pageSize) / 1024;
  }
  if (availableKb > 0) spare = size_t(availableKb) / 1024 / 2;
  // An address-space or data limit of the process counts from what it already uses.
  size_t used = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long vmPages = 0;
    if (std::fscanf(statm, "%lu", &vmPages) == 1 && pageSize > 0) used = size_t(vmPages) * size_t(pageSize);
    std::fclose(statm);
  }
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    const size_t cap = size_t(limit.rlim_cur);
    spare = std::min(spare, cap > used ? (cap - used) / 2 / MB : 0);
  }
#endif
  return spare;
}

void TranspositionTable::Release::operator()(Bucket* b) const { FreeTable(b, bytes); }

void TranspositionTable::Resize(size_t megabytes) {
  if (megabytes < 1) megabytes = 1;
  size_t count = megabytes * 1024 * 1024 / sizeof(Bucket);
  buckets.reset();
  bool zeroed = false;
  for (;;) {
    buckets = std::unique_ptr<Bucket[], Release>(static_cast<Bucket*>(AllocateTable(count * sizeof(Bucket), zeroed)),
                                                 Release{count * sizeof(Bucket)});
    if (buckets || count <= 1024) break;
    count /= 2;  // not enough memory: take what there is
  }
  bucketCount = buckets ? count : 0;
  if (zeroed)
    generation = 0;
  else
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
