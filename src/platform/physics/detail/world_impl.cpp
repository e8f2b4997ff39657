/*
 * Keeps the Bullet world in step with the physics components, in two stages. Registering or
 * removing a collider, body or wheel mostly just records the change and marks the structure dirty;
 * flush() later does the heavy work in one pass. That pass gives each collider a home, either as
 * part of a body's compound shape or as a Bullet object of its own, then rebuilds the affected
 * bodies and finally recounts wheels and remakes joints. Removed components leave their state
 * behind with a null pointer until flush() disposes of it, because Bullet may still refer to its
 * shapes and objects.
 */
#include "platform/physics/detail/world_impl.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// Bullet combines frictions by product: each side √0.6 gives the usual 0.6.
constexpr float kObjectFriction = 0.7746f;

template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

} // namespace

// A trigger riding on a body answers with the body's id, so the body and all its riding triggers
// count as one side of a pair. Bodies and colliders draw their ids from the same counter, so the
// two kinds of key cannot clash.
int Entity::pairKey() const {
    if (kind == EntityKind::Body) return body->id;
    if (kind == EntityKind::Trigger && body) return body->id;
    return collider->id;
}

// Relies on the parts being in the same order as the compound's children. An index outside the
// list, such as -1, falls back to the first part; a body without parts gives nullptr.
Collider* Entity::colliderAt(int childIndex) const {
    if (kind != EntityKind::Body) return collider ? collider->collider : nullptr;
    if (body->parts.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->parts.size())) childIndex = 0;
    return body->parts[childIndex]->collider;
}

// ---------------------------------------------------------------- set-up

namespace {

// Bullet's pools of contact manifolds and pair algorithms are written through when
// made (4096 of each by default, 4.4 MB); a race has a few hundred pairs at most, and
// past the pool Bullet allocates the rest one by one.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

} // namespace

WorldImpl::WorldImpl(PhysicsWorld& owner)
    : owner_(owner), config_(poolSizes()), dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(gravity_);
    // Static objects are asleep and only updated when they move (see syncStandalone).
    world_.setForceUpdateAllAabbs(false);
    // Room for a busy scene's events up front, so steps do not allocate as it warms up.
    triggerPairs_.reserve(64);
    contactPairs_.reserve(256);
    collisionEvents_.reserve(64);
    contacts_.reserve(512);
    endedScratch_.reserve(32);
    begunScratch_.reserve(32);
    recipients_.reserve(8);
    collisionScratch_.contacts.reserve(64);
}

// The body and collider lists are declared after world_, so they are destroyed before it:
// everything has to leave the world here, constraints first because they refer to the rigid
// bodies. The components may outlive the world, so their links to it are cleared as well.
WorldImpl::~WorldImpl() {
    dropConstraints();
    for (auto& j : joints_)
        if (j->joint) j->joint->state_ = nullptr;
    for (auto& b : bodies_)
        removeFromWorld(*b);
    for (auto& s : colliders_)
        if (s->object) world_.removeCollisionObject(s->object.get());
    statics_.clear();
    riders_.clear();
    watchedStatics_.clear();
    for (auto& s : colliders_)
        if (s->collider) s->collider->state_ = nullptr;
    for (auto& b : bodies_)
        if (b->rb) b->rb->state_ = nullptr;
    for (WheelCollider* w : wheels_) {
        w->id_ = -1;
        w->body_ = nullptr;
    }
}

void WorldImpl::warnOnce(bool& flag, const std::string& message) {
    if (flag) return;
    flag = true;
    Log::warning(message);
}

// Bodies are created with BT_DISABLE_WORLD_GRAVITY, so the world's own setting does not reach them
// and each one is given its gravity here. That is what lets useGravity work per body.
void WorldImpl::setGravity(Vec3 g) {
    gravity_ = toBt(g);
    world_.setGravity(gravity_);
    for (auto& b : bodies_)
        if (b->rigid) b->rigid->setGravity(b->useGravity ? gravity_ : btVector3(0, 0, 0));
}

// ---------------------------------------------------------------- registration

void WorldImpl::addCollider(Collider& c) {
    // Registering twice has no effect; a set state_ is the mark of a registered collider.
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->id = nextId();
    // The state lives on the heap, so this pointer stays good while colliders_ grows or is
    // compacted.
    c.state_ = s.get();
    colliders_.push_back(std::move(s));
    structureDirty_ = true;
}

void WorldImpl::removeCollider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Open pairs are ended first, while the collider and its state are still linked.
    endPairsOf(s->id, &c);
    s->placement.release(ancestors_); // its parents may go in the same frame
    // A null collider marks the state for disposal. Its Bullet object and shape stay until the
    // next flush().
    s->collider = nullptr;
    c.state_ = nullptr;
    if (s->body) s->body->needsRebuild = true;
    structureDirty_ = true;
}

// Only marks the shape as out of date; the rebuild waits for flush(), so several changes in a row
// cost one rebuild.
void WorldImpl::refreshCollider(Collider& c) {
    if (!c.state_) return;
    c.state_->needsShape = true;
    structureDirty_ = true;
}

void WorldImpl::addBody(RigidBody& rb) {
    if (rb.state_) return;
    auto b = std::make_unique<BodyState>();
    b->rb = &rb;
    b->id = nextId();
    b->entity.kind = EntityKind::Body;
    b->entity.body = b.get();
    rb.state_ = b.get();
    bodies_.push_back(std::move(b));
    structureDirty_ = true;
}

void WorldImpl::removeBody(RigidBody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    // rebuildBody() hands these velocities to the new Bullet body if the component is registered
    // again, so disabling and enabling it does not stop it.
    if (b->rigid) {
        // Kept for when the body comes back.
        rb.velocity_ = fromBt(b->rigid->getLinearVelocity());
        rb.angularVelocity_ = fromBt(b->rigid->getAngularVelocity());
    }
    endPairsOf(b->id, nullptr);
    b->rb = nullptr;
    rb.state_ = nullptr;
    structureDirty_ = true;
}

void WorldImpl::addWheel(WheelCollider& w) {
    // An id of 0 or more means registered; ids start at 1 and removal sets -1.
    if (w.id_ >= 0) return;
    w.id_ = nextId();
    wheels_.push_back(&w);
    structureDirty_ = true;
}

void WorldImpl::removeWheel(WheelCollider& w) {
    if (w.id_ < 0) return;
    // This erase keeps the order of the remaining wheels, so wheels_ stays in id order.
    eraseValue(wheels_, &w);
    w.id_ = -1;
    w.body_ = nullptr;
    w.grounded_ = false;
    structureDirty_ = true;
}

// The search starts at the object itself, so a body on the same object wins over one on a parent.
// With registeredOnly a body counts if this world holds state for it; otherwise it counts if it is
// active and enabled, whether or not it has been registered yet.
RigidBody* WorldImpl::findBodyFor(const Object& o, bool registeredOnly) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        for (auto& c : t->object().components()) {
            auto* rb = dynamic_cast<RigidBody*>(c.get());
            if (!rb || rb->isDestroyed()) continue;
            if (registeredOnly ? rb->state_ != nullptr : rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- structure

void WorldImpl::retire(std::unique_ptr<btCollisionShape> shape) {
    // Bullet objects may still point at the shape, so it is parked here until flush() has moved
    // them all to new ones.
    if (shape) retiredShapes_.push_back(std::move(shape));
}

// Takes a collider out of whichever home it has and may be called when it has none. A body that
// loses a part is marked for rebuild, since its compound still contains the shape.
void WorldImpl::detach(ColliderState& s) {
    if (s.body) {
        s.body->needsRebuild = true;
        s.body = nullptr;
        s.childIndex = -1;
    }
    if (s.object) {
        world_.removeCollisionObject(s.object.get());
        s.object.reset();
        // entity.body must still hold the value attachStandalone() set, as it decides which list
        // the slot belongs to.
        auto& list = s.entity.body ? riders_ : statics_;
        if (s.slot >= 0 && s.slot < static_cast<int>(list.size()) && list[s.slot] == &s) {
            // Removal without shifting: the last entry fills the hole and learns its new slot.
            // With five entries and slot 2 leaving, the entry from slot 4 moves to 2 and the list
            // shrinks to four.
            list[s.slot] = list.back();
            list[s.slot]->slot = s.slot;
            list.pop_back();
        }
        s.slot = -1;
        if (s.watchedEveryStep) std::erase(watchedStatics_, &s);
        s.watchedEveryStep = false;
    }
    s.placement.release(ancestors_);
}

void WorldImpl::flush() {
    if (!structureDirty_) return;
    // Cleared before the work starts, so a change marked while flushing is kept for the next call.
    structureDirty_ = false;
    // Joints hold bodies' Bullet objects: out first, back once the bodies are built.
    dropConstraints();

    // Bodies that left: out of the world; their colliders find a new home below.
    for (auto& b : bodies_) {
        // Parts of a departed body just lose their link, as there is no compound left to rebuild.
        // Triggers riding on it have Bullet objects of their own and need a full detach() before
        // the body's state is freed.
        if (b->rb) continue;
        removeFromWorld(*b);
        for (auto& s : colliders_) {
            if (s->body == b.get()) {
                s->body = nullptr;
                s->childIndex = -1;
            }
            if (s->object && s->entity.body == b.get()) detach(*s);
        }
    }
    // Colliders that left.
    for (auto& s : colliders_)
        if (!s->collider) detach(*s);

    // Every collider goes to the nearest body above it, or stands alone.
    for (auto& s : colliders_) {
        Collider* c = s->collider;
        if (!c) continue;
        RigidBody* rb = findBodyFor(c->object(), true);
        BodyState* owner = rb ? rb->state_ : nullptr;
        bool terrain = c->shape() == ColliderShape::Terrain;
        // Under a body, a solid collider becomes a part, a trigger becomes a separate object
        // riding on it, and a terrain stays a static object that belongs to no body.
        bool wantPart = owner && !c->isTrigger && !terrain;
        BodyState* ridingOn = c->isTrigger ? owner : nullptr;
        if (c->shapeKey() != s->applied) s->needsShape = true;
        // A concave mesh is built differently for a moving body than for standing alone, so
        // changing between the two needs a new shape even when its key is the same.
        if (c->shape() == ColliderShape::Mesh && !static_cast<MeshCollider*>(c)->convex &&
            s->builtForBody != wantPart)
            s->needsShape = true;
        // Detaching first keeps Bullet from using the shape while it is replaced. It also clears
        // the link to the body, so the code below attaches the collider again and marks that body
        // for rebuild.
        if (s->needsShape) {
            detach(*s);
            s->builtForBody = wantPart;
            buildShape(*s);
        }
        if (wantPart) {
            if (s->object) detach(*s);
            if (s->body != owner) {
                detach(*s);
                s->body = owner;
                owner->needsRebuild = true;
            }
        } else {
            if (s->body) detach(*s);
            EntityKind kind = c->isTrigger ? EntityKind::Trigger : EntityKind::Static;
            // An object that already has the right kind and the right body is kept as it is, so an
            // unrelated change elsewhere does not recreate every static collider.
            if (!s->object || s->entity.kind != kind || s->entity.body != ridingOn) {
                detach(*s);
                attachStandalone(*s, ridingOn);
            }
        }
    }

    // Runs after every collider has its home, because rebuildBody() collects its parts by looking
    // for colliders that name this body.
    for (auto& b : bodies_)
        if (b->rb && b->needsRebuild) rebuildBody(*b);

    // Now nothing refers to the old shapes any more.
    std::erase_if(bodies_, [](const std::unique_ptr<BodyState>& b) { return b->rb == nullptr; });
    std::erase_if(colliders_,
                  [](const std::unique_ptr<ColliderState>& s) { return s->collider == nullptr; });
    retiredShapes_.clear();
    retiredMeshes_.clear();

    // Counted afresh each time; a wheel with no registered body above it gets a null body_ and is
    // not counted.
    for (auto& b : bodies_)
        b->wheelCount = 0;
    for (WheelCollider* w : wheels_) {
        RigidBody* rb = findBodyFor(w->object(), true);
        w->body_ = rb;
        if (rb) ++rb->state_->wheelCount;
    }
    buildJoints();
}

// Scale is left out on purpose: a Bullet transform is meant to be rigid, so scale has to be in the
// shape itself.
btTransform WorldImpl::rigidFrame(const Transform& t) const {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

btTransform WorldImpl::standalonePose(const ColliderState& s) const {
    return rigidFrame(s.collider->transform()) * s.offset;
}

// Bullet places a body by its centre of mass, so the origin moves there while the rotation stays.
// An unrotated object at (10, 0, 0) with com (0, 0.5, 0) gives a frame at (10, 0.5, 0).
// teleportBody() does the reverse when it puts an object back.
btTransform WorldImpl::bodyFrameFromObject(const BodyState& b) const {
    btTransform t = rigidFrame(b.rb->transform());
    t.setOrigin(t * b.com);
    return t;
}

// Expects a built shape and no current object. Bullet keeps raw pointers to both the shape and the
// entity inside the state, so the state must stay alive until detach().
void WorldImpl::attachStandalone(ColliderState& s, BodyState* ridingOn) {
    Collider& c = *s.collider;
    bool trigger = c.isTrigger;
    s.entity.kind = trigger ? EntityKind::Trigger : EntityKind::Static;
    s.entity.body = ridingOn;
    s.entity.collider = &s;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&s.entity);
    int flags = 0;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A riding trigger follows its body, so it is kinematic; a static object is not expected to
    // move during simulation.
    flags |=
        ridingOn ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setFriction(kObjectFriction);
    obj->setRestitution(0);
    s.lastPose = standalonePose(s);
    obj->setWorldTransform(s.lastPose);
    obj->setInterpolationWorldTransform(s.lastPose);
    // Both sides must accept each other. Static colliders and kinematic bodies leave each other
    // out, so they form no pairs, while a static trigger does accept kinematic bodies.
    int group, mask;
    if (!trigger) {
        group = kGroupStatic;
        mask = kGroupDynamic | kGroupBodyTrigger;
        // Asleep: Bullet leaves its bounds alone until we move it.
        obj->forceActivationState(ISLAND_SLEEPING);
    } else if (!ridingOn) {
        group = kGroupStaticTrigger;
        mask = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
        // Asleep too: a location has hundreds (the crash shells round its props), and
        // awake ones would have their bounds refreshed and paired with each other
        // every step. The bodies that enter them are awake.
        obj->forceActivationState(ISLAND_SLEEPING);
    } else {
        group = kGroupBodyTrigger;
        mask = kGroupAll;
        obj->forceActivationState(DISABLE_DEACTIVATION);
    }
    world_.addCollisionObject(obj.get(), group, mask);
    s.object = std::move(obj);
    auto& list = ridingOn ? riders_ : statics_;
    s.slot = static_cast<int>(list.size());
    list.push_back(&s);
    // Static colliders, triggers too (a location has hundreds of crash shells round its
    // props), are looked at every step once they have moved, in turns before.
    s.watchedEveryStep = false;
    // A riding trigger is watched only up to its body's object, so the body's own motion does not
    // count as a change. A static one is watched through all its parents.
    if (ridingOn)
        s.watch.capture(c.transform(), &ridingOn->rb->transform());
    else
        s.placement.capture(c.transform(), ancestors_, stepCount_);
    s.movedPending = false;
}

// ---------------------------------------------------------------- bodies

void WorldImpl::removeFromWorld(BodyState& b) {
    if (b.inWorld && b.rigid) world_.removeRigidBody(b.rigid.get());
    b.inWorld = false;
}

void WorldImpl::addToWorld(BodyState& b) {
    if (b.inWorld) return;
    // Bullet takes the filter group when the body is added, so b.kinematic must be settled before
    // this call.
    if (b.kinematic)
        world_.addRigidBody(b.rigid.get(), kGroupKinematic,
                            kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger);
    else
        world_.addRigidBody(b.rigid.get(), kGroupDynamic, kGroupAll);
    b.inWorld = true;
}

void WorldImpl::rebuildBody(BodyState& b) {
    RigidBody& rb = *b.rb;
    removeFromWorld(b);
    b.parts.clear();
    // colliders_ is in id order, so the parts are too, and each childIndex matches the order in
    // which the shapes are added to the compound below.
    for (auto& s : colliders_)
        if (s->collider && s->body == &b) {
            s->childIndex = static_cast<int>(b.parts.size());
            b.parts.push_back(s.get());
        }

    // Part frames in the body's rigid frame, and the mass spread by volume.
    btTransform bodyFrame = rigidFrame(rb.transform());
    btTransform toBody = bodyFrame.inverse();
    btVector3 weighted(0, 0, 0);
    float totalVolume = 0;
    std::vector<btTransform> frames;
    frames.reserve(b.parts.size());
    for (ColliderState* p : b.parts) {
        // Read from right to left: shape frame to the part's object, to the world, to the body's
        // object.
        frames.push_back(toBody * rigidFrame(p->collider->transform()) * p->offset);
        weighted += frames.back().getOrigin() * p->volume;
        totalVolume += p->volume;
    }
    // With volumes 3 and 1 at x = 0 and x = 4, the centre lands at x = 1. If no part has volume it
    // falls back to the object's origin.
    btVector3 autoCom = totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0);
    b.comSetting = rb.com_.value;
    b.comExplicit = rb.com_.explicitly;
    // A centre set by hand is in the object's unscaled units, so it is scaled here to match the
    // already scaled shapes.
    b.com = b.comExplicit ? toBt(b.comSetting) * absScale(rb.transform()) : autoCom;

    // Inertia per kg of body mass about the centre of mass, diagonal in the body's axes.
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderState* p = b.parts[i];
        // Without any volume to go by, the parts share the mass equally.
        float share = totalVolume > 0 ? p->volume / totalVolume : 1.0f / b.parts.size();
        const btMatrix3x3& r = frames[i].getBasis();
        btVector3 d = frames[i].getOrigin() - b.com;
        for (int a = 0; a < 3; ++a) {
            float own = 0;
            // Turns the part's principal inertia into the body's axes and keeps only the diagonal,
            // the form Bullet takes.
            for (int k = 0; k < 3; ++k)
                own += r[a][k] * r[a][k] * p->unitInertia[k];
            // The parallel axis rule: squared distance from the axis, not from the centre. For d =
            // (3, 0, 4) this gives 16 about x, 25 about y and 9 about z.
            float offAxis = d.length2() - d[a] * d[a];
            inertia[a] += share * (own + offAxis);
        }
    }
    // The inertia per kg of a solid cube with 1 m sides, so a body without colliders can still
    // turn.
    if (b.parts.empty()) inertia.setValue(1.0f / 6, 1.0f / 6, 1.0f / 6);
    // No axis may fall below a hundredth of the largest, as very uneven inertia makes the solver
    // unstable. A thin rod with (0.001, 1, 1) becomes (0.01, 1, 1).
    float biggest = std::max({inertia.x(), inertia.y(), inertia.z(), 1e-4f});
    inertia.setMax(btVector3(biggest, biggest, biggest) * 0.01f);
    b.unitInertia = inertia;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (size_t i = 0; i < b.parts.size(); ++i) {
        btTransform child = frames[i];
        // Children are placed relative to the centre of mass, because that is the origin of the
        // Bullet body.
        child.setOrigin(child.getOrigin() - b.com);
        compound->addChildShape(child, b.parts[i]->shape.get());
    }

    btTransform frame = bodyFrameFromObject(b);
    if (!b.rigid) {
        // The 1 kg is only a starting value; applyBodySettings() below sets the real mass.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), inertia);
        info.m_friction = kObjectFriction;
        info.m_restitution = 0;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserPointer(&b.entity);
        // Must be set before the body is added, or Bullet would overwrite its gravity with the
        // world's.
        b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rigid->setSleepingThresholds(0.1f, 0.1f);
        b.rigid->setWorldTransform(frame);
        b.rigid->setInterpolationWorldTransform(frame);
        b.rigid->setLinearVelocity(toBt(rb.velocity_));
        b.rigid->setAngularVelocity(toBt(rb.angularVelocity_));
        b.mass = -1; // settings applied below
    } else {
        // An existing Bullet body is kept and only its shape changes, so its velocities survive
        // the rebuild.
        b.rigid->setCollisionShape(compound.get());
        b.rigid->setWorldTransform(frame);
        b.rigid->setInterpolationWorldTransform(frame);
        // Applied masses are at least 0.0001, so -1 matches none of them and forces
        // applyBodySettings() past its early return, which the new inertia needs.
        b.mass = -1;
    }
    if (b.compound) retire(std::move(b.compound));
    b.compound = std::move(compound);

    // Continuous collision for fast bodies: no more than a third of the smallest size per step.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    // A smallest side of 1.2 m gives a motion threshold of 0.396 m and a swept sphere of radius
    // 0.36 m. For a body without parts the 0 turns continuous collision off.
    float smallest = b.parts.empty() ? 0 : std::max(0.01f, ext[ext.minAxis()]);
    b.rigid->setCcdMotionThreshold(smallest * 0.33f);
    b.rigid->setCcdSweptSphereRadius(smallest * 0.3f);

    // Comes before addToWorld() because it settles whether the body is kinematic, and so its
    // collision group.
    applyBodySettings(b);
    addToWorld(b);
    b.safeTransform = frame;
    b.safeLinear = b.rigid->getLinearVelocity();
    b.safeAngular = b.rigid->getAngularVelocity();
    // Captured last, so the placement just built from is the baseline and is not reported as a
    // move. Parts are watched only up to the body's object.
    b.watch.capture(rb.transform(), nullptr);
    for (ColliderState* p : b.parts)
        p->watch.capture(p->collider->transform(), &rb.transform());
    b.needsRebuild = false;
}

// Returns at once when nothing differs from the settings last applied, so an unchanged body is not
// woken.
void WorldImpl::applyBodySettings(BodyState& b) {
    RigidBody& rb = *b.rb;
    // A NaN or infinite mass becomes 1 kg; zero or a negative one becomes 0.0001 kg, since Bullet
    // reads zero mass as immovable.
    float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
    bool kinematic = rb.isKinematic;
    if (b.mass == mass && b.kinematic == kinematic && b.freezeRotation == rb.freezeRotation &&
        b.useGravity == rb.useGravity)
        return;
    bool wasInWorld = b.inWorld;
    // Changing between kinematic and dynamic also changes the collision group, so the body leaves
    // the world here and is added again at the end if it was in it.
    if (kinematic != b.kinematic) removeFromWorld(b);
    b.mass = mass;
    b.kinematic = kinematic;
    b.freezeRotation = rb.freezeRotation;
    b.useGravity = rb.useGravity;
    btRigidBody& r = *b.rigid;
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        r.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must not be.
        flags &= ~btCollisionObject::CF_STATIC_OBJECT;
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setMassProps(mass, b.unitInertia * mass);
        r.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
        // A body that was kinematic is still barred from sleeping. Only the forced call gets it
        // out of that state; the ordinary setter leaves it alone.
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
    r.updateInertiaTensor();
    r.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    if (b.freezeRotation) r.setAngularVelocity(btVector3(0, 0, 0));
    // Comes after setMassProps(), because Bullet turns the acceleration into a force using the
    // current mass.
    r.setGravity(b.useGravity && !kinematic ? gravity_ : btVector3(0, 0, 0));
    if (wasInWorld) addToWorld(b);
}

void WorldImpl::teleportBody(BodyState& b) {
    btTransform frame = bodyFrameFromObject(b);
    if (!isFinite(frame)) {
        warnOnce(b.warnedInput, "physics: '" + b.rb->object().name() +
                                    "' was moved to a non-finite place; it stays where it was");
        btTransform safe = b.safeTransform;
        btQuaternion q = safe.getRotation();
        // Undoes bodyFrameFromObject(): the object sits at the centre of mass minus the rotated
        // offset.
        b.rb->transform().setPosition(fromBt(safe.getOrigin() - quatRotate(q, b.com)));
        b.rb->transform().setRotation(fromBt(q));
        // Captured again so that putting the object back is not taken for another move.
        b.watch.capture(b.rb->transform(), nullptr);
        return;
    }
    // The interpolation transform moves along, so no motion is derived from the jump. The
    // velocities are left as they were.
    b.rigid->setWorldTransform(frame);
    b.rigid->setInterpolationWorldTransform(frame);
    if (!b.kinematic) b.rigid->activate(true);
    // Updates the bounds right away, so the broadphase finds the body at its new place before the
    // next step.
    if (b.inWorld) world_.updateSingleAabb(b.rigid.get());
    b.watch.capture(b.rb->transform(), nullptr);
}

} // namespace eng::detail
