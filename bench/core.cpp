// Cost of the engine's frame dispatch: 10,000 objects with 3 components each.
// Reports nanoseconds per component call and heap allocations per frame.
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counting allocator: the replacement pair below is matched, so GCC's
// mismatched-new-delete check does not apply here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<long> gAllocations{0};

void* operator new(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

// Three kinds of typical components: one busy every frame, one after the
// frame, one that only uses physics steps.
struct Mover : eng::Component {
    float speed = 1;
    void onFrame() override { speed += 1; }
};
struct Follower : eng::Component {
    float acc = 0;
    void onLateFrame() override { acc += 1; }
};
struct Stepper : eng::Component {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

struct World {
    eng::Engine engine;
    World(int objects) {
        engine.setStore(std::make_unique<eng::MemoryStore>());
        for (int i = 0; i < objects; ++i) {
            eng::Object* o = engine.createObject("o");
            o->addComponent<Mover>();
            o->addComponent<Follower>();
            o->addComponent<Stepper>();
        }
        // Warm up: starts run, unused moments are found out.
        for (int i = 0; i < 3; ++i)
            engine.frame(0.02f);
    }
};

void BM_FrameDispatch(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World w(objects);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = gAllocations.load();
        w.engine.frame(0.02f); // exactly one physics step per frame
        allocations += gAllocations.load() - before;
        ++frames;
    }
    // Each frame makes one real call per component (frame, after-frame or physics step).
    const double calls = static_cast<double>(objects) * 3;
    // Calls per second, inverted: seconds per component call (shown in ns).
    state.counters["per_component_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / std::max(1L, frames);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
