#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair below is matched (malloc with free), so GCC's
// mismatched-new-delete check does not apply. The library's array forms call
// these, so they are counted too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too: the library's would call the one above, but under AddressSanitizer
// it is the sanitizer's, and its memory (std::stable_sort's buffer) comes back through
// the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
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
