// Prefab files: any text is refused as bad data or creates objects that then run a
// few frames in an empty scene.
#include "fuzz_host.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/object_builder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    offroad::GameHost& host = offroad::fuzz::host();
    eng::Engine& engine = host.engine();
    host.scenes().addInlineScene("empty", R"({"objects": []})");
    engine.loadScene("empty");
    host.frame(1.0f / 60.0f);
    eng::Prefab prefab;
    prefab.path = prefab.file = "fuzz prefab";
    try {
        prefab.root = std::make_shared<const eng::Json>(
            eng::parseJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz"));
    } catch (const eng::DataError&) {
        return 0;
    }
    eng::instantiate(engine, prefab, {0, 1, 0}, eng::Quat::identity());
    for (int i = 0; i < 3; ++i)
        host.frame(1.0f / 60.0f);
    return 0;
}
