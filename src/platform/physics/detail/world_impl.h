#pragma once

// The Bullet side of the physics world. Internal to the physics module: nothing
// outside src/platform/physics includes this header.
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/detail/ancestor_watch.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/transform_watch.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/raycast_hit.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
class BallJoint;
class RigidBody;
class WheelCollider;
class PhysicsWorld;
} // namespace eng

namespace eng::detail {

struct BodyState;
struct ColliderState;

// The size of a transform's scale on each axis (a mirrored object is not inside out).
btVector3 absScale(const Transform& t);

// Collision filter groups. Pairs need each side's group in the other's mask.
enum : int {
    kGroupDynamic = 1,
    kGroupKinematic = 2,
    kGroupStatic = 4,
    kGroupStaticTrigger = 8,
    kGroupBodyTrigger = 16,
    kGroupAll = 31,
};

enum class EntityKind { Body, Static, Trigger };

// What a Bullet collision object's user pointer leads to.
struct Entity {
    EntityKind kind = EntityKind::Static;
    BodyState* body = nullptr;         // Body: the body; Trigger: the body it rides on, if any
    ColliderState* collider = nullptr; // Static and Trigger: the collider
    // The key that pairs are made of: a body's id, or a static collider's id.
    int pairKey() const;
    // The collider behind a contact or hit on this object (child index of a body's compound).
    Collider* colliderAt(int childIndex) const;
};

struct ColliderState {
    Collider* collider = nullptr; // nullptr once removed (waiting to be disposed)
    int id = 0;
    std::unique_ptr<btCollisionShape> shape;       // in the collider's own shape frame, scaled
    std::unique_ptr<btStridingMeshInterface> mesh; // a concave mesh's view of the arrays below
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;     // a terrain's own copy, read by Bullet
    btTransform offset;             // shape frame in the object's rigid frame (centre etc.)
    ShapeKey applied;               // what the shape was built from
    float volume = 0;               // m³, for spreading a body's mass
    btVector3 unitInertia{0, 0, 0}; // principal inertia per kg in the shape frame
    int surfaceIndex = 0;
    std::vector<int> materialSurfaces; // terrain: surface index per material
    bool needsShape = true;            // shape to be (re)built
    bool builtForBody = false;         // a concave mesh built as a hull for a body
    bool movedPending = false;         // its object moved; pose to be updated
    int slot = -1;                     // standalone: index in statics_ or riders_
    bool watchedEveryStep = false;     // static: in watchedStatics_

    // Where it lives: part of a body's compound, or an object of its own.
    BodyState* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object; // standalone (static or trigger)
    Entity entity;
    btTransform lastPose;     // standalone: pose last given to Bullet
    TransformWatch watch;     // parts and riding triggers: up to their body's object
    PlacementWatch placement; // static colliders and static triggers: the object and its parents
};

struct BodyState {
    RigidBody* rb = nullptr; // nullptr once removed
    int id = 0;
    Entity entity;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderState*> parts; // in id order = compound child order
    btVector3 com{0, 0, 0};            // centre of mass in the object's rigid frame
    btVector3 unitInertia{1, 1, 1};    // principal inertia per kg about the centre of mass
    bool teleportPending = false;
    bool inWorld = false;
    bool needsRebuild = true;

    // Settings as last applied.
    float mass = -1;
    bool kinematic = false;
    bool freezeRotation = false;
    bool useGravity = true;
    Vec3 comSetting;
    bool comExplicit = false;

    TransformWatch watch;      // the object and its parents, for teleports
    btTransform safeTransform; // last finite state
    btVector3 safeLinear{0, 0, 0}, safeAngular{0, 0, 0};
    bool warnedNonFinite = false;
    bool warnedInput = false;
    btVector3 preStepVelocity{0, 0, 0}; // for collision events
    int wheelCount = 0;
    int groundedWheels = 0;
    int brakedWheels = 0;
};

// A ball joint's Bullet side.
struct JointState {
    BallJoint* joint = nullptr;                                 // nullptr once removed
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint; // while both bodies are there
    BodyState* a = nullptr;                                     // the joint's own body
    BodyState* b = nullptr;                                     // the connected body
    btVector3 anchorB{0, 0, 0}; // the connected anchor in b's body frame
    btVector3 gap{0, 0, 0};     // still to close, in b's body frame: frame B is at anchorB + gap
    // The settings it was built from.
    const Object* connected = nullptr;
    Vec3 anchor, connectedAnchor, limit;
    bool collide = false;
    bool needsBuild = true;
};

// A trigger overlap or a touching pair, by the pair keys of its two sides (lo < hi).
struct PairRecord {
    int lo = 0, hi = 0;
    Collider* loCollider = nullptr; // the side's collider reported to the other side
    Collider* hiCollider = nullptr;
    Ref<Collider> loRef, hiRef;
    uint32_t stamp = 0; // the last step that saw it
    uint32_t born = 0;  // the step that began it
    bool operator<(const PairRecord& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// A contact stored for an event: normal towards the lo side.
struct StoredContact {
    int lo = 0, hi = 0; // the pair
    int order = 0;      // collection order, to keep sorting stable
    Vec3 point;
    Vec3 normal;
    float separation = 0;
    Collider* loCollider = nullptr;
    Collider* hiCollider = nullptr;
};

struct CollisionEvent {
    int lo = 0, hi = 0;
    Ref<Collider> loCollider, hiCollider; // the first contact's colliders
    Ref<RigidBody> loBody, hiBody;
    Vec3 loVelocity, hiVelocity; // before the step
    int firstContact = 0, contactCount = 0;
};

// A ray callback that skips one body, triggers (unless asked) and layers.
struct RayCallback : public btCollisionWorld::RayResultCallback {
    const btCollisionObject* exclude = nullptr;
    int layerMask = kAllLayers;
    bool hitTriggers = false;
    btVector3 normal;
    int childIndex = -1;
    Collider* hitCollider = nullptr;

    void reset(const btCollisionObject* skip, int layers, bool triggers);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override;
};

// Per-wheel working values of one step.
struct WheelScratch {
    bool active = false;      // computed this step (its body is awake)
    btVector3 point{0, 0, 0}; // contact point
    btVector3 normal{0, 1, 0};
    float load = 0; // suspension force, N
    const btCollisionObject* ground = nullptr;
    Collider* collider = nullptr;
};

class WorldImpl {
public:
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    // ---- registration (components' onEnable / onDisable)
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void addJoint(BallJoint& j);
    void removeJoint(BallJoint& j);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    void markDirty() { structureDirty_ = true; }
    bool isDirty() const { return structureDirty_; }
    // Zero the spin of every wheel of a body (RigidBody::stop).
    void stopWheelsOf(const RigidBody& rb);
    void refreshCollider(Collider& c);

    // ---- the step
    void step(float dt);
    void setEventsSuppressed(bool s) { eventsSuppressed_ = s; }

    // ---- queries
    bool rayCast(Vec3 from, Vec3 to, RaycastHit& hit, int layerMask, bool hitTriggers);
    bool sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, RaycastHit& hit,
                    int layerMask);
    Vec3 gravity() const { return fromBt(gravity_); }
    void setGravity(Vec3 g);
    SurfaceTable& surfaces() { return surfaces_; }
    // Applies pending structural changes (new, removed or rebuilt colliders and bodies).
    void flush();

    // ---- for the components
    // Body frame (centre of mass) of a body's Bullet object from its object's transform.
    btTransform bodyFrameFromObject(const BodyState& b) const;
    void teleportBody(BodyState& b);
    static RigidBody* findBodyFor(const Object& o, bool registeredOnly);
    int nextId() { return nextId_++; }
    void warnOnce(bool& flag, const std::string& message);

private:
    void detectChanges();
    void syncBodies();
    void syncStandalone();
    void moveStatic(ColliderState& s);
    void applyDrag(float dt);
    void writeBack();
    void restoreSafeState(BodyState& b);
    void updateWheels(float dt);
    void suspendWheel(WheelCollider& w, WheelScratch& ws, float gravity, float dt);
    void driveWheel(WheelCollider& w, const WheelScratch& ws, float dt);
    void detectJointChanges();
    void dropConstraints();
    void buildJoints();
    void buildJoint(JointState& j);
    void closeJointGaps(float dt);
    btVector3 mountPoint(const WheelCollider& w, const BodyState& b) const;
    void collectEvents();
    void deliverEvents();
    void endPairsOf(int key, const Collider* collider);
    void deliverTrigger(bool begin, const PairRecord& p);
    void deliverCollision(const CollisionEvent& e);
    template <class F>
    void sendTo(Collider* side, RigidBody* body, Component::Moment moment, F&& call);

    void buildShape(ColliderState& s);
    void detach(ColliderState& s);
    void attachStandalone(ColliderState& s, BodyState* ridingOn);
    void rebuildBody(BodyState& b);
    void retire(std::unique_ptr<btCollisionShape> shape);
    void applyBodySettings(BodyState& b);
    void addToWorld(BodyState& b);
    void removeFromWorld(BodyState& b);
    btTransform rigidFrame(const Transform& t) const;
    btTransform standalonePose(const ColliderState& s) const;
    int surfaceAt(const ColliderState& s, const btVector3& worldPoint) const;

    PhysicsWorld& owner_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btVector3 gravity_{0, -9.81f, 0};
    SurfaceTable surfaces_;

    AncestorWatch ancestors_;             // parents of static colliders
    std::vector<ColliderState*> statics_; // standalone colliders with no body (any order)
    std::vector<ColliderState*> riders_;  // triggers riding on a body (any order)
    // Static colliders looked at every step: triggers, and any that has moved once. The
    // rest are looked at in turns, an eighth of them per step.
    std::vector<ColliderState*> watchedStatics_;
    void checkStatic(ColliderState& s);
    std::vector<std::unique_ptr<ColliderState>> colliders_; // id order
    std::vector<std::unique_ptr<BodyState>> bodies_;        // id order
    std::vector<WheelCollider*> wheels_;                    // id order
    std::vector<std::unique_ptr<JointState>> joints_;       // creation order
    bool structureDirty_ = false;
    int nextId_ = 1;
    uint32_t stepCount_ = 0;
    bool eventsSuppressed_ = false;

    // Events.
    std::vector<PairRecord> triggerPairs_; // sorted
    std::vector<PairRecord> contactPairs_; // sorted
    std::vector<CollisionEvent> collisionEvents_;
    std::vector<StoredContact> contacts_;
    std::vector<PairRecord> endedScratch_;
    std::vector<PairRecord> begunScratch_;
    Collision collisionScratch_;
    std::vector<Ref<Object>> recipients_;

    RayCallback ray_;
    std::vector<WheelScratch> wheelScratch_;
    bool aabbsStale_ = false; // bodies moved since Bullet last computed their bounds
    void refreshAabbs();
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_; // freed at the end of flush()
    std::vector<std::unique_ptr<btStridingMeshInterface>> retiredMeshes_;
    friend class WheelSolver;
};

} // namespace eng::detail
