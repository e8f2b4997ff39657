#pragma once

#include "platform/core/engine.h"
#include "platform/data/value_codec.h"
#include "platform/math/color.h"

#include <memory>
#include <vector>

namespace eng {

template <class C>
class Fields;
class Material;
class MeshBuilder;

// Builds a jeep's look from designer values when it is created: a child "Body"
// with the body, cabin and fittings in one mesh, and under each WheelCollider of the
// jeep a child "Model" with the tyre and rim (which the VehicleController puts on the
// wheel's pose; a "Model" child already there, as a prefab may give, takes the mesh
// instead). The meshes have a submesh per material: trim in vertex colours, lamps
// (glowing), glass (see-through, so the driver's-eye camera looks out through the
// windscreen), the two-tone paint, chrome, three darker paint accents (side stripes,
// floor, bonnet vents) and the dashboard's dials (glowing). Materials the prefab names
// are shared with everyone who names them (a showroom repaints every jeep that uses
// them); the others are made for this jeep from its colours.
//
// The model's frame: origin in the middle of the length at the wheels' centre
// height, x right, y up, z forward; metres. `modelOrigin` places it in the jeep's
// own frame. Nothing here collides: the prefab's colliders do.
class JeepModel : public Component {
public:
    static void describe(Fields<JeepModel>& f);

    enum class Top {
        HardTop,  // closed wagon cabin to the tail
        RollCage, // open tub with seats, windscreen and tubes
        SoftTop,  // canvas over the rear, open at the front sides
        Pickup,   // short closed cab and an open bed behind
    };

    // ---- colours
    Color bodyColor{0.75f, 0.2f, 0.12f, 1};
    Color cabinColor{0.2f, 0.2f, 0.22f, 1};  // hard top, soft top canvas, or cage tubes
    Color trimColor{0.12f, 0.12f, 0.13f, 1}; // bumpers, flares, rack, grille
    Color rimColor{0.78f, 0.78f, 0.8f, 1};
    Color tyreColor{0.09f, 0.09f, 0.1f, 1};
    // ---- dimensions, metres
    Vec3 modelOrigin;           // the model frame's origin in the jeep's frame
    float length = 4.0f;        // bumper to bumper, without spare wheel and bars
    float width = 1.84f;        // over the fenders
    float tubWidth = 1.3f;      // of the lower body between the wheels
    float bodyBottom = -0.1f;   // underside of the lower body
    float fenderHeight = 0.5f;  // where the wide upper body starts (above the tyres)
    float beltHeight = 0.9f;    // top of the bonnet and the doors
    float bonnetLength = 1.45f; // from the front end to the windscreen
    float cabinLength = 2.3f;   // from the windscreen back
    float cabinHeight = 0.78f;
    float wheelWidth = 0.32f;
    int treadBlocks = 14;
    Top top = Top::HardTop;
    // ---- fittings
    bool roofRack = false;
    bool spareWheel = true;
    bool bullBar = false;
    bool snorkel = false;
    bool lightBar = false;
    bool sideSteps = true;

    // ---- materials (empty: made from the colours above)
    std::shared_ptr<Material> paint;                // "_Color" and "_BackColor"
    std::vector<std::shared_ptr<Material>> accents; // up to three, "_Color"
    std::shared_ptr<Material> chrome, glass;
    std::shared_ptr<Material> lamps, dashboard; // "_IllumColor", "_IllumAmount"
    int modelLayer = 0;                         // layer of the Body and wheel Model children

    void onCreate() override;

    // The body mesh's builder steps, for tools and tests.
    void buildBody(MeshBuilder& b) const;
    void buildWheel(MeshBuilder& b, float radius, bool leftSide) const;

    // One material per submesh of the body and wheel meshes.
    std::vector<std::shared_ptr<Material>> submeshMaterials() const;

private:
    static MeshBuilder& paintWith(MeshBuilder& b, int submesh, float brightness);
    void buildCabin(MeshBuilder& b) const;
    void buildFittings(MeshBuilder& b) const;
    std::vector<Vec3> wheelPositions_; // wheel centres in the model's frame, for the flares
};

// "HardTop", "RollCage", "SoftTop", "Pickup" or 0..3.
void readValue(const Json& j, JeepModel::Top& v, LoadContext& ctx);
void writeValue(const JeepModel::Top& v, Json& out);

} // namespace eng
