// Cost of the store in a frame: the end-of-frame commit of changed keys, and reads.
// Goal: a frame that changes 100 keys and commits takes at most 1 ms.

#include "platform/store/sqlite_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A store file in /tmp for one benchmark, removed afterwards with its companions.
struct BenchFile {
    std::string path = "/tmp/offroad-bench-store-" + std::to_string(getpid()) + ".db";
    BenchFile() { remove(); }
    ~BenchFile() { remove(); }
    void remove() const {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    }
};

std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("location" + std::to_string(i % 10) + "_race" + std::to_string(i) + "_best");
    return keys;
}

// One frame: state.range(0) keys change, then the frame's commit. Between frames (untimed,
// as in the rest of a 16 ms frame) the background checkpoint may finish, so every frame
// writes; worst_us is the slowest frame.
void BM_FrameSetAndCommit(benchmark::State& state) {
    BenchFile file;
    eng::SqliteStore store(file.path);
    const std::vector<std::string> keys = makeKeys(1000);
    const int changed = static_cast<int>(state.range(0));
    for (const std::string& key : keys)
        store.setInt(key, 0);
    store.commit();
    const std::uint64_t before = store.transactionCount();
    int frame = 0;
    double worstUs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++frame;
        for (int i = 0; i < changed; ++i) {
            const std::string& key = keys[(frame * 37 + i) % keys.size()];
            if (i % 4 == 0)
                store.setFloat(key, frame * 0.01f);
            else
                store.setInt(key, frame);
        }
        store.commit();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        worstUs = std::max(worstUs, took.count());
        state.PauseTiming();
        store.flush();
        state.ResumeTiming();
    }
    state.counters["frames_written"] =
        static_cast<double>(store.transactionCount() - before) / static_cast<double>(frame);
    state.counters["worst_us"] = worstUs;
}
BENCHMARK(BM_FrameSetAndCommit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frames back to back with no time between them: commits wait for the checkpoint
// now and then (frames_written below 1) instead of stalling a frame on its fsyncs.
void BM_FramesBackToBack(benchmark::State& state) {
    BenchFile file;
    eng::SqliteStore store(file.path);
    const std::vector<std::string> keys = makeKeys(1000);
    for (const std::string& key : keys)
        store.setInt(key, 0);
    store.commit();
    const std::uint64_t before = store.transactionCount();
    int frame = 0;
    double worstUs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++frame;
        for (int i = 0; i < 100; ++i)
            store.setInt(keys[(frame * 37 + i) % keys.size()], frame);
        store.commit();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        worstUs = std::max(worstUs, took.count());
    }
    state.counters["frames_written"] =
        static_cast<double>(store.transactionCount() - before) / static_cast<double>(frame);
    state.counters["worst_us"] = worstUs;
}
BENCHMARK(BM_FramesBackToBack)->Unit(benchmark::kMicrosecond);

// A frame whose sets all repeat the stored values: should cost no write at all.
void BM_FrameUnchangedSets(benchmark::State& state) {
    BenchFile file;
    eng::SqliteStore store(file.path);
    const std::vector<std::string> keys = makeKeys(100);
    for (const std::string& key : keys)
        store.setInt(key, 7);
    store.commit();
    for (auto _ : state) {
        for (const std::string& key : keys)
            store.setInt(key, 7);
        store.commit();
    }
}
BENCHMARK(BM_FrameUnchangedSets)->Unit(benchmark::kMicrosecond);

// One read of a stored key among 1000.
void BM_ReadInt(benchmark::State& state) {
    BenchFile file;
    eng::SqliteStore store(file.path);
    const std::vector<std::string> keys = makeKeys(1000);
    for (size_t i = 0; i < keys.size(); ++i)
        store.setInt(keys[i], static_cast<int>(i));
    store.commit();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_ReadInt);

// Opening a store of 1000 keys: the check and the load done once at start-up.
void BM_Open(benchmark::State& state) {
    BenchFile file;
    {
        eng::SqliteStore store(file.path);
        const std::vector<std::string> keys = makeKeys(1000);
        for (const std::string& key : keys)
            store.setInt(key, 1);
    }
    for (auto _ : state) {
        eng::SqliteStore store(file.path);
        benchmark::DoNotOptimize(store.hasKey("location0_race0_best"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
