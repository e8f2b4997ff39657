/*
 * Builds the plain meshes that scene data can name and hands out one shared copy of each.
 * Mesh::primitive looks in its cache first and calls makePrimitive on a miss.
 */
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

#include <map>

namespace eng {

std::shared_ptr<Mesh> makePrimitive(const std::string& name) {
    MeshBuilder b;
    if (name == "cube")
        b.box({}, Vec3::one());
    else if (name == "sphere")
        b.sphere({}, 0.5f, 24, 16);
    else if (name == "cylinder")
        b.cylinder({}, 0.5f, 2.0f, 24);
    else if (name == "plane")
        b.planeGrid({}, {10, 10}, 10, 10);
    else if (name == "quad")
        b.quad({-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0});
    else
        return nullptr;
    auto mesh = b.build(name);
    // Plain shapes carry no colours, so materials alone decide how they look.
    mesh->setColors({});
    mesh->primitive_ = name;
    return mesh;
}

// The cache holds strong references, so a primitive lives on once built, and everyone who asks for
// "cube" gets the same object: changing it changes it for all. An unknown name gives null and is
// not cached.
std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto mesh = makePrimitive(name);
    if (mesh) cache[name] = mesh;
    return mesh;
}

} // namespace eng
