// Scene files: any text loads as a scene or is refused as bad data, and the scene
// then runs a few frames.
#include "fuzz_host.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    offroad::GameHost& host = offroad::fuzz::host();
    host.scenes().addInlineScene("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    host.engine().loadScene("fuzz");
    for (int i = 0; i < 3; ++i)
        host.frame(1.0f / 60.0f);
    return 0;
}
