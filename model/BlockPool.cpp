#include "model/BlockPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace blockpool {
namespace {

constexpr std::size_t kGranule = 16;  // the alignment every slot keeps
constexpr std::size_t kClassCount = kMaxPooledSize / kGranule;

struct Slot {
  Slot* next;
};

struct Pool;

// At the start of every block, which is aligned to its size: a slot's block,
// and so its pool, is found from the slot's address alone.
struct Block {
  Pool* pool;
  Block* prev;  // in the pool's list of blocks with room, while listed
  Block* next;
  Slot* free;   // slots given back
  char* carve;  // the first slot never handed out
  std::uint32_t live;
  bool listed;
};
constexpr std::size_t kHeaderSize = (sizeof(Block) + kGranule - 1) / kGranule * kGranule;
// Empty blocks a pool keeps for its next objects: as many as it has in use
// (opening a song reads the new one before the old one goes), at least this
// many. More go back to the heap.
constexpr std::size_t kSpareBlocks = 2;

inline char* Start(Block* b) { return reinterpret_cast<char*>(b) + kHeaderSize; }
inline const char* End(const Block* b) { return reinterpret_cast<const char*>(b) + kBlockSize; }
inline Block* BlockOf(void* p) {
  return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

// The slots of one size class. Everything but remote belongs to the thread
// that holds the pool.
struct Pool {
  std::size_t slotSize = 0;
  Block* current = nullptr;            // where new objects go
  Block* available = nullptr;          // other blocks with room
  std::size_t blockCount = 0;
  std::size_t emptyCount = 0;          // blocks without a live slot
  std::atomic<Slot*> remote{nullptr};  // freed by other threads

  bool HasRoom(const Block* b) const {
    return b->free || End(b) - b->carve >= static_cast<std::ptrdiff_t>(slotSize);
  }

  void Link(Block* b) {
    b->prev = nullptr;
    b->next = available;
    if (available) available->prev = b;
    available = b;
    b->listed = true;
  }
  void Unlink(Block* b) {
    if (b->prev)
      b->prev->next = b->next;
    else
      available = b->next;
    if (b->next) b->next->prev = b->prev;
    b->listed = false;
  }

  Block* NewBlock() {
    void* raw = std::aligned_alloc(kBlockSize, kBlockSize);
    if (!raw) throw std::bad_alloc();
    auto* b = static_cast<Block*>(raw);
    *b = Block{this, nullptr, nullptr, nullptr, Start(b), 0, false};
    ++blockCount;
    ++emptyCount;
    return b;
  }

  // The holder gives a slot back.
  void FreeLocal(Slot* s) {
    Block* b = BlockOf(s);
    if (--b->live == 0) {
      // An empty block starts afresh: its slots are handed out in address
      // order again, which is what the next song's notes are read in.
      b->free = nullptr;
      b->carve = Start(b);
      ++emptyCount;
      if (emptyCount > std::max(kSpareBlocks, blockCount - emptyCount) && b != current) {
        if (b->listed) Unlink(b);
        --emptyCount;
        --blockCount;
        std::free(b);
        return;
      }
    } else {
      s->next = b->free;
      b->free = s;
    }
    if (b != current && !b->listed) Link(b);
  }

  void DrainRemote() {
    Slot* s = remote.exchange(nullptr, std::memory_order_acquire);
    while (s) {
      Slot* next = s->next;
      FreeLocal(s);
      s = next;
    }
  }

  // current is full: the next block with room, or a new one.
  Block* NextBlock() {
    DrainRemote();
    if (current && HasRoom(current)) return current;
    Block* b = available;
    if (b)
      Unlink(b);
    else
      b = NewBlock();
    // A full block leaves the lists; it comes back when a slot is freed.
    current = b;
    return b;
  }

  void* Take() {
    Block* b = current;
    if (!b || !HasRoom(b)) b = NextBlock();
    if (b->live++ == 0) --emptyCount;
    if (Slot* s = b->free) {
      b->free = s->next;
      return s;
    }
    void* p = b->carve;
    b->carve += slotSize;
    return p;
  }
};

struct PoolSet {
  Pool pools[kClassCount];
  PoolSet* nextIdle = nullptr;
  PoolSet() {
    for (std::size_t i = 0; i < kClassCount; ++i) pools[i].slotSize = (i + 1) * kGranule;
  }
};

// Pools of threads that have ended, waiting for the next thread. Never
// destroyed: objects of a pool may outlive every thread that used it.
std::mutex g_idleMutex;
PoolSet* g_idle = nullptr;

thread_local PoolSet* t_set = nullptr;
thread_local bool t_ended = false;

void ReleaseSet(PoolSet* set) {
  const std::lock_guard<std::mutex> lock(g_idleMutex);
  set->nextIdle = g_idle;
  g_idle = set;
}

struct ThreadEnd {
  ~ThreadEnd() {
    if (t_set) ReleaseSet(t_set);
    t_set = nullptr;
    t_ended = true;
  }
};

PoolSet* AdoptSet() {
  PoolSet* set = nullptr;
  {
    const std::lock_guard<std::mutex> lock(g_idleMutex);
    if (g_idle) {
      set = g_idle;
      g_idle = set->nextIdle;
      set->nextIdle = nullptr;
    }
  }
  if (!set) set = new PoolSet;
  // Hands the set back when the thread ends. A thread already past that
  // point (objects made while it is torn down) keeps its set for good.
  if (!t_ended) {
    static thread_local ThreadEnd end;
    (void)end;
  }
  t_set = set;
  return set;
}

inline PoolSet* CurrentSet() {
  PoolSet* set = t_set;
  return set ? set : AdoptSet();
}

inline std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kMaxPooledSize) return ::operator new(size);
  return CurrentSet()->pools[ClassOf(size)].Take();
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kMaxPooledSize) {
    ::operator delete(p);
    return;
  }
  Pool* pool = BlockOf(p)->pool;
  auto* s = static_cast<Slot*>(p);
  const PoolSet* set = t_set;
  if (set && pool >= set->pools && pool < set->pools + kClassCount) {
    pool->FreeLocal(s);
    return;
  }
  // Another thread's object: its pool takes it back when it next runs out.
  Slot* head = pool->remote.load(std::memory_order_relaxed);
  do {
    s->next = head;
  } while (!pool->remote.compare_exchange_weak(head, s, std::memory_order_release, std::memory_order_relaxed));
}

std::size_t ThreadBlockCount() {
  const PoolSet* set = t_set;
  std::size_t n = 0;
  if (set)
    for (const Pool& pool : set->pools) n += pool.blockCount;
  return n;
}

}  // namespace blockpool
