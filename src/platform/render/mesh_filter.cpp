/*
 * Registers the filter's mesh under the key "mesh", the name scene data uses.
 */
#include "platform/render/mesh_filter.h"

#include "platform/data/fields.h"
#include "platform/render/mesh.h"
#include "platform/render/render_codecs.h"

namespace eng {

void MeshFilter::describe(Fields<MeshFilter>& f) {
    f.field("mesh", &MeshFilter::mesh);
}

} // namespace eng
