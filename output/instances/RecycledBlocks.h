// Memory for instances made and freed by the thousand on every page (the
// text cells of list rows): a freed block is kept for the next page's cells
// rather than handed back to the allocator, where a page's worth of frees
// of one size falls through its small caches into its slow paths. Each
// thread keeps its own blocks, at most kKept of them, so memory stays flat
// however many pages a run formats. Under AddressSanitizer every block
// goes back to the allocator, so that a use after free is still caught.
#pragma once

#include "output/instances/StaticTls.h"

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_RECYCLE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_RECYCLE_BLOCKS 0
#endif
#endif
#ifndef ZEL_RECYCLE_BLOCKS
#define ZEL_RECYCLE_BLOCKS 1
#endif

// Blocks of BlockSize bytes; a request of another size (a derived class
// of another size) goes to the allocator.
template <std::size_t BlockSize>
class RecycledBlocks {
public:
    static void* Take(std::size_t nSize) {
#if ZEL_RECYCLE_BLOCKS
        if (nSize == BlockSize && !tlStoreGone) {
            std::vector<void*>& kept = Kept().blocks;
            if (!kept.empty()) {
                void* pBlock = kept.back();
                kept.pop_back();
                return pBlock;
            }
            // Room for every block kept is made once, here, so that giving
            // a block back never allocates.
            if (kept.capacity() < kKept) kept.reserve(kKept);
        }
#endif
        return ::operator new(nSize);
    }

    static void Give(void* pBlock, [[maybe_unused]] std::size_t nSize) noexcept {
        if (pBlock == nullptr) return;
#if ZEL_RECYCLE_BLOCKS
        if (nSize == BlockSize && !tlStoreGone) {
            std::vector<void*>& kept = Kept().blocks;
            if (kept.size() < kept.capacity()) {
                kept.push_back(pBlock);
                return;
            }
        }
#endif
        ::operator delete(pBlock);
    }

private:
    static constexpr std::size_t kKept = 4096;

    struct Store {
        std::vector<void*> blocks;
        ~Store() {
            for (void* pBlock : blocks) ::operator delete(pBlock);
            blocks.clear();
            tlStoreGone = true;
        }
    };
    // Set when the thread's store is gone: an instance freed later (by a
    // static of the program at its exit) goes straight to the allocator.
    ZEL_STATIC_TLS static inline thread_local bool tlStoreGone = false;
    static Store& Kept() {
        ZEL_STATIC_TLS thread_local Store store;
        return store;
    }
};
