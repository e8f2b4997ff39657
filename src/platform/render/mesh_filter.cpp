#include "platform/render/mesh_filter.h"

#include "platform/data/fields.h"
#include "platform/render/mesh.h"
#include "platform/render/render_codecs.h"

namespace eng {

void MeshFilter::describe(Fields<MeshFilter>& f) {
    f.field("mesh", &MeshFilter::mesh);
}

void MeshFilter::makeOnDemand(MeshMaker make, const Bounds& bounds) {
    make_ = std::move(make);
    // Two corners and no triangles: the bounds, and never a draw.
    standIn_ = std::make_shared<Mesh>("(made on demand)");
    standIn_->setVertices({bounds.min(), bounds.max()});
    letGo();
}

void MeshFilter::setMade(std::shared_ptr<Mesh> made) {
    mesh = std::move(made);
    resident_ = true;
}

void MeshFilter::letGo() {
    if (!make_) return;
    mesh = standIn_;
    resident_ = false;
}

} // namespace eng
