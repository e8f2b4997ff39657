// Images: any bytes decode to RGBA pixels or to an empty image.
#include "platform/render/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image = eng::decodeImage(data, size);
    if (!image.empty() && image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        std::abort();
    return 0;
}
