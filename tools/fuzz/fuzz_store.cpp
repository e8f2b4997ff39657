// Store files: any bytes at the store's path open as a store (its rows, what is left
// of them, or a new one after the file is moved aside), which then takes a change.
#include "platform/store/sqlite_store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir =
        fs::temp_directory_path() / ("fuzz-store-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "store.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    {
        eng::SqliteStore store(path, [](const std::string&) {});
        for (const char* key : {"track2", "carIndex", "cameraFar", "language"}) {
            if (store.hasKey(key))
                (void)(store.isFloat(key) ? store.getFloat(key) : store.getInt(key));
        }
        store.setInt("fuzzed", static_cast<int>(size));
        store.commit();
    }
    fs::remove_all(dir);
    return 0;
}
