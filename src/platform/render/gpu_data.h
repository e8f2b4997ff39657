#pragma once

#include <cstdint>

namespace eng {

// What a renderer keeps on the GPU for one resource (buffers, texture names,
// framebuffers). Resources hold it through a shared pointer and never look
// inside; the renderer that made it frees its objects when it goes. `owner`
// tells a renderer whether the data is its own (a resource may outlive one
// renderer and be drawn by the next).
struct GpuData {
    virtual ~GpuData() = default;
    uint64_t owner = 0;   // id of the renderer that made it
    uint64_t version = 0; // the resource's version when last uploaded
};

} // namespace eng
