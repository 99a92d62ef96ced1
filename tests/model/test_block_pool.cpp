// The block pools behind notes and effects: sizes, reuse, memory given back,
// and objects that cross threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "model/BlockPool.h"
#include "model/Effect.h"
#include "model/Note.h"

namespace {

using blockpool::Allocate;
using blockpool::Free;
using blockpool::ThreadBlockCount;

// Enough objects to fill several blocks.
constexpr std::size_t kMany = 3 * blockpool::kBlockSize / 48;

std::vector<void*> AllocateMany(std::size_t size, std::size_t n) {
  std::vector<void*> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(Allocate(size));
  return v;
}

void FreeAll(const std::vector<void*>& v, std::size_t size) {
  for (void* p : v) Free(p, size);
}

TEST(BlockPool, EverySizeGetsDistinctAlignedWritableMemory) {
  // 0 and 1 share the smallest class; 128 is the largest pooled size, 129
  // and more come from the heap.
  for (std::size_t size : {0, 1, 15, 16, 17, 48, 80, 127, 128, 129, 4096}) {
    SCOPED_TRACE(size);
    std::vector<void*> v = AllocateMany(size, 500);
    std::set<std::uintptr_t> seen;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const auto a = reinterpret_cast<std::uintptr_t>(v[i]);
      EXPECT_EQ(a % alignof(std::max_align_t), 0u);
      EXPECT_TRUE(seen.insert(a).second);
      if (size > 0) std::memset(v[i], static_cast<int>(i & 0xFF), size);
    }
    // Nothing overlaps: every object still holds its own bytes.
    for (std::size_t i = 0; i < v.size() && size > 0; ++i) {
      const auto* bytes = static_cast<const unsigned char*>(v[i]);
      EXPECT_EQ(bytes[0], i & 0xFF);
      EXPECT_EQ(bytes[size - 1], i & 0xFF);
    }
    FreeAll(v, size);
  }
}

TEST(BlockPool, FreedMemoryIsReusedAndEmptyBlocksGoBack) {
  void* keep = Allocate(48);
  void* a = Allocate(48);
  Free(a, 48);
  EXPECT_EQ(Allocate(48), a);  // the slot just freed is the next one out
  Free(a, 48);
  Free(keep, 48);

  const std::size_t before = ThreadBlockCount();
  std::vector<void*> song = AllocateMany(48, kMany);
  const std::size_t grown = ThreadBlockCount();
  EXPECT_GE(grown, before + 3);
  // While one song is open the blocks of the one it replaced are kept...
  std::vector<void*> next = AllocateMany(48, kMany);
  FreeAll(song, 48);
  const std::size_t both = ThreadBlockCount();
  song = AllocateMany(48, kMany);
  EXPECT_EQ(ThreadBlockCount(), both);
  FreeAll(next, 48);
  // ...and once nothing is in use, all but a few go back to the heap.
  FreeAll(song, 48);
  EXPECT_LE(ThreadBlockCount(), before + 3);
}

TEST(BlockPool, ObjectsFreedOnAnotherThreadComeBack) {
  std::vector<void*> v = AllocateMany(64, kMany);
  const std::size_t grown = ThreadBlockCount();
  std::thread([&] { FreeAll(v, 64); }).join();
  // The other thread handed them back; this one reuses them.
  v = AllocateMany(64, kMany);
  EXPECT_EQ(ThreadBlockCount(), grown);
  FreeAll(v, 64);
}

TEST(BlockPool, ObjectsOutliveTheThreadThatMadeThem) {
  std::vector<void*> v;
  std::size_t madeIn = 0;
  std::thread([&] {
    v = AllocateMany(32, kMany);
    for (std::size_t i = 0; i < v.size(); ++i) std::memset(v[i], 0x5A, 32);
    madeIn = ThreadBlockCount();
  }).join();
  // Still intact after the thread ended, and free to give back from here.
  for (void* p : v) EXPECT_EQ(static_cast<const unsigned char*>(p)[31], 0x5A);
  FreeAll(v, 32);
  // A later thread takes the ended thread's pools over instead of growing.
  std::size_t later = 0;
  std::thread([&] {
    std::vector<void*> w = AllocateMany(32, kMany);
    later = ThreadBlockCount();
    FreeAll(w, 32);
  }).join();
  EXPECT_LE(later, madeIn);
}

TEST(BlockPool, NotesAndEffectsOfEveryKindGoBackToTheirOwnSize) {
  // Effects of different sizes deleted through the base class: the virtual
  // destructor passes each object's own size.
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<CNote>> notes;
    for (std::size_t i = 0; i < kMany / 4; ++i) {
      auto n = std::make_unique<CNote>(static_cast<int>(i % 25), 1, 4);
      std::unique_ptr<CEffect> e = EffectClasses()[i % kEffectClassCount].create();
      ASSERT_TRUE(n->AddEffect(e));
      notes.push_back(std::make_unique<CNote>(*n));  // copies its effect too
      notes.push_back(std::move(n));
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
      EXPECT_STREQ(notes[i]->m_effects[0]->ClassName(), EffectClasses()[(i / 2) % kEffectClassCount].name);
  }
}

TEST(BlockPool, ArraysMoveBetweenThePoolsAndTheHeapAsTheyGrow) {
  using Array = std::vector<std::uint64_t, blockpool::Allocator<std::uint64_t>>;
  // 16 elements fill the largest pooled size; growing past it moves the
  // array onto the heap, shrinking brings it back, and nothing is lost.
  Array v;
  for (std::uint64_t i = 0; i < 100; ++i) v.push_back(i * 7);
  v.resize(5);
  v.shrink_to_fit();
  v.push_back(1);
  const Array expected = {0, 7, 14, 21, 28, 1};
  EXPECT_EQ(v, expected);

  const std::size_t before = ThreadBlockCount();
  std::vector<Array> arrays(4 * kMany, Array(4, 9));
  const std::size_t grown = ThreadBlockCount();
#ifdef PLK_HEAP_ONLY
  EXPECT_EQ(grown, before);  // the sanitizer sees every array on the heap
#else
  EXPECT_GE(grown, before + 3);  // small arrays come from the pools
#endif
  for (const Array& a : arrays) EXPECT_EQ(a, Array(4, 9));
  // Freed by another thread, their memory serves this one again.
  std::thread([&] { arrays.clear(); }).join();
  arrays.assign(4 * kMany, Array(4, 9));
  EXPECT_EQ(ThreadBlockCount(), grown);
}

}  // namespace
