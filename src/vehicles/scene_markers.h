#pragma once

// Marker components that only hold what designers put in a scene: references
// and values that nothing reads at run time.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class checkPointScript : public eng::Component {
public:
    static void describe(eng::Fields<checkPointScript>& f);
    std::vector<eng::Ref<eng::Object>> checkPoints;
};

class targetsScript : public eng::Component {
public:
    static void describe(eng::Fields<targetsScript>& f);
    std::vector<eng::Ref<eng::Object>> targets;
};

class carParentScript : public eng::Component {
public:
    static void describe(eng::Fields<carParentScript>& f);
    eng::Ref<eng::Object> target;
};

// Scattering settings for an object template over a terrain.
class TerrainRand : public eng::Component {
public:
    static void describe(eng::Fields<TerrainRand>& f);
    eng::Ref<eng::Object> prefab; // the object template
    int count = 1000;
    float randomRotationX = 0; // degrees
    float randomRotationY = 0;
    float randomRotationZ = 0;
};

class waterScript : public eng::Component {
public:
    static void describe(eng::Fields<waterScript>& f);
};

class buttonControl : public eng::Component {
public:
    static void describe(eng::Fields<buttonControl>& f);
};

} // namespace offroad
