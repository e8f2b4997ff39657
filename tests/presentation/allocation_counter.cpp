#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair below is matched (malloc with free), so GCC's
// mismatched-new-delete check does not apply. The library's array and nothrow
// forms call these, so they are counted too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace offroad::testing {
long allocationCount() {
    return allocations.load();
}
} // namespace offroad::testing
