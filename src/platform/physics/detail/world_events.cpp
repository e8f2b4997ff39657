// Trigger overlaps and new contacts: found in Bullet's contact manifolds after a
// step, kept per pair of bodies (or static colliders), delivered in a fixed order.
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>

namespace eng::detail {

namespace {

// A trigger overlap begins on actual overlap; a contact begins within 5 mm. Both
// last while Bullet keeps any contact point between the two (a few cm of slack).
constexpr float kTriggerBegin = 0.0f;
constexpr float kContactBegin = 0.005f;

// Ranks a collider for the lowest-id choice below. One without state gets 1 << 30, so a registered
// collider with a smaller id wins over it.
int idOf(const Collider* c, const ColliderState* s) {
    return s ? s->id : (c ? 1 << 30 : 0);
}

// Binary search, so the table must stay sorted by PairRecord's order. For an absent pair the
// result is the place where inserting it keeps that order, which collectEvents relies on.
std::vector<PairRecord>::iterator findPair(std::vector<PairRecord>& table, int lo, int hi) {
    PairRecord key;
    key.lo = lo;
    key.hi = hi;
    return std::lower_bound(table.begin(), table.end(), key);
}

bool holds(const std::vector<PairRecord>& table, const PairRecord& p) {
    auto it = std::lower_bound(table.begin(), table.end(), p);
    return it != table.end() && it->lo == p.lo && it->hi == p.hi;
}

RigidBody* bodyOf(const Collider* c) {
    return c ? c->attachedRigidbody() : nullptr;
}

} // namespace

// Runs after a step. Manifolds stamp the pairs they show with stepCount_, so a pair whose stamp is
// older has ended and one born at this stamp has begun. The results wait in the scratch lists and
// collisionEvents_ for deliverEvents, so no handler runs while manifolds are being read.
void WorldImpl::collectEvents() {
    collisionEvents_.clear();
    contacts_.clear();
    const uint32_t stamp = stepCount_;
    int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even with no points in it.
        // Skipping it leaves the pair unstamped, so it ends below unless another manifold stamps
        // it.
        if (n == 0) continue;
        auto* ea = static_cast<Entity*>(m->getBody0()->getUserPointer());
        auto* eb = static_cast<Entity*>(m->getBody1()->getUserPointer());
        if (!ea || !eb) continue;
        int ka = ea->pairKey(), kb = eb->pairKey();
        if (ka == kb) continue; // a body's trigger inside its own body
        bool trigger = ea->kind == EntityKind::Trigger || eb->kind == EntityKind::Trigger;
        // Ordering by key gives a pair one record whichever way Bullet lists it: keys 7 and 3
        // become lo 3, hi 7, and aIsLo is false, so the colliders and the normal are swapped
        // further down.
        bool aIsLo = ka < kb;
        int lo = aIsLo ? ka : kb, hi = aIsLo ? kb : ka;

        float nearest = m->getContactPoint(0).getDistance();
        for (int k = 1; k < n; ++k)
            nearest = std::min(nearest, m->getContactPoint(k).getDistance());

        auto& table = trigger ? triggerPairs_ : contactPairs_;
        auto it = findPair(table, lo, hi);
        bool known = it != table.end() && it->lo == lo && it->hi == hi;
        if (!known) {
            // Too far to begin: with no record made, the pair is tested afresh next step. A known
            // pair skips this test, so one hovering near the limit does not flicker.
            if (nearest > (trigger ? kTriggerBegin : kContactBegin)) continue;
            PairRecord p;
            p.lo = lo;
            p.hi = hi;
            p.born = stamp;
            it = table.insert(it, p);
            if (!trigger) {
                CollisionEvent e;
                e.lo = lo;
                e.hi = hi;
                collisionEvents_.push_back(e);
            }
        }
        PairRecord& p = *it;
        p.stamp = stamp;
        // Several manifolds can lead to one pair, such as two triggers riding the same body. In
        // the pair's first step each adds its points; in later steps the stamp is enough.
        if (p.born != stamp) continue;

        // A pair that began this step: note its colliders (the lowest ids) and contacts.
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* ca = ea->colliderAt(pt.m_index0);
            Collider* cb = eb->colliderAt(pt.m_index1);
            Collider* cLo = aIsLo ? ca : cb;
            Collider* cHi = aIsLo ? cb : ca;
            if (cLo && (!p.loCollider ||
                        idOf(cLo, cLo->state_) < idOf(p.loCollider, p.loCollider->state_)))
                p.loCollider = cLo;
            if (cHi && (!p.hiCollider ||
                        idOf(cHi, cHi->state_) < idOf(p.hiCollider, p.hiCollider->state_)))
                p.hiCollider = cHi;
            if (trigger) continue;
            StoredContact c;
            c.lo = lo;
            c.hi = hi;
            // std::sort may reorder equal elements, so the running number settles ties within a
            // pair.
            c.order = static_cast<int>(contacts_.size());
            c.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 to body 0.
            c.normal = fromBt(aIsLo ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
            c.loCollider = cLo;
            c.hiCollider = cHi;
            contacts_.push_back(c);
        }
        p.loRef.reset(p.loCollider);
        p.hiRef.reset(p.hiCollider);
    }

    // Pairs no step saw any more have ended.
    endedScratch_.clear();
    begunScratch_.clear();
    for (const PairRecord& p : triggerPairs_) {
        if (p.stamp != stamp)
            endedScratch_.push_back(p);
        else if (p.born == stamp)
            begunScratch_.push_back(p);
    }
    std::erase_if(triggerPairs_, [stamp](const PairRecord& p) { return p.stamp != stamp; });
    std::erase_if(contactPairs_, [stamp](const PairRecord& p) { return p.stamp != stamp; });

    // Contacts grouped per pair, in collection order within a pair.
    std::sort(contacts_.begin(), contacts_.end(),
              [](const StoredContact& a, const StoredContact& b) {
                  if (a.lo != b.lo) return a.lo < b.lo;
                  if (a.hi != b.hi) return a.hi < b.hi;
                  return a.order < b.order;
              });
    std::sort(collisionEvents_.begin(), collisionEvents_.end(),
              [](const CollisionEvent& a, const CollisionEvent& b) {
                  return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi;
              });
    // One pass over two lists sorted alike. With three contacts for pair (3, 7) and two for (3,
    // 9), the first event gets firstContact 0 and count 3, the second 3 and 2.
    size_t c = 0;
    for (CollisionEvent& e : collisionEvents_) {
        while (c < contacts_.size() &&
               (contacts_[c].lo < e.lo || (contacts_[c].lo == e.lo && contacts_[c].hi < e.hi)))
            ++c;
        e.firstContact = static_cast<int>(c);
        while (c < contacts_.size() && contacts_[c].lo == e.lo && contacts_[c].hi == e.hi)
            ++c;
        e.contactCount = static_cast<int>(c) - e.firstContact;
        if (e.contactCount > 0) {
            e.loCollider.reset(contacts_[e.firstContact].loCollider);
            e.hiCollider.reset(contacts_[e.firstContact].hiCollider);
        }
        RigidBody* loBody = bodyOf(e.loCollider.get());
        RigidBody* hiBody = bodyOf(e.hiCollider.get());
        e.loBody.reset(loBody);
        e.hiBody.reset(hiBody);
        // The solver has already changed the live velocities, so the ones saved before the step
        // are used; a side without a body counts as at rest.
        e.loVelocity = loBody && loBody->state_ ? fromBt(loBody->state_->preStepVelocity) : Vec3{};
        e.hiVelocity = hiBody && hiBody->state_ ? fromBt(hiBody->state_->preStepVelocity) : Vec3{};
    }
}

void WorldImpl::deliverEvents() {
    if (eventsSuppressed_) return;
    for (const PairRecord& p : endedScratch_)
        deliverTrigger(false, p);
    // An earlier handler may have removed a collider, which drops its pairs through endPairsOf.
    // Beginning such a pair now would leave an overlap that no end follows.
    for (const PairRecord& p : begunScratch_)
        if (holds(triggerPairs_, p)) deliverTrigger(true, p);
    for (const CollisionEvent& e : collisionEvents_)
        deliverCollision(e);
    endedScratch_.clear();
    begunScratch_.clear();
}

// Calls the components on the collider's object and on its body's object, or once when they are
// the same object. Handlers may add components or destroy the object, so the loop uses an index,
// reads the size again on each pass, and stops when the ref goes empty.
template <class F>
void WorldImpl::sendTo(Collider* side, RigidBody* body, Component::Moment moment, F&& call) {
    Object* objects[2] = {&side->object(), body ? &body->object() : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    Ref<Object> refs[2] = {objects[0], objects[1]};
    for (Ref<Object>& ref : refs) {
        Object* o = ref.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->isDestroyed() || !c->started() || !c->uses(moment) || !c->isActiveAndEnabled())
                continue;
            call(*c);
            if (!ref) break;
        }
    }
}

void WorldImpl::deliverTrigger(bool begin, const PairRecord& p) {
    Collider* lo = p.loRef.get();
    Collider* hi = p.hiRef.get();
    if (!lo || !hi) return;
    auto moment = begin ? Component::kTriggerBegin : Component::kTriggerEnd;
    RigidBody* loBody = bodyOf(lo);
    RigidBody* hiBody = bodyOf(hi);
    sendTo(lo, loBody, moment, [&](Component& c) {
        if (!p.hiRef) return;
        begin ? c.onTriggerBegin(*hi) : c.onTriggerEnd(*hi);
    });
    sendTo(hi, hiBody, moment, [&](Component& c) {
        if (!p.loRef) return;
        begin ? c.onTriggerBegin(*lo) : c.onTriggerEnd(*lo);
    });
}

void WorldImpl::deliverCollision(const CollisionEvent& e) {
    for (int side = 0; side < 2; ++side) {
        bool lo = side == 0;
        Collider* self = lo ? e.loCollider.get() : e.hiCollider.get();
        Collider* other = lo ? e.hiCollider.get() : e.loCollider.get();
        // Both must still be in the world (a handler may have switched one off).
        if (!self || !other || !self->state_ || !other->state_) return;
        // One scratch object serves all collisions to reuse its storage, so a handler must copy
        // what it wants to keep after it returns.
        Collision& col = collisionScratch_;
        col.collider = other;
        col.rigidbody = lo ? e.hiBody.get() : e.loBody.get();
        // Velocity of the other side as seen from this one. If lo moves at 10 along x and hi
        // rests, lo is told -10 and hi is told 10.
        col.relativeVelocity = lo ? e.hiVelocity - e.loVelocity : e.loVelocity - e.hiVelocity;
        col.contacts.clear();
        for (int k = 0; k < e.contactCount; ++k) {
            const StoredContact& s = contacts_[e.firstContact + k];
            ContactPoint cp;
            cp.point = s.point;
            // Each side receives a normal that points towards itself.
            cp.normal = lo ? s.normal : -s.normal;
            cp.separation = s.separation;
            cp.thisCollider = lo ? s.loCollider : s.hiCollider;
            cp.otherCollider = lo ? s.hiCollider : s.loCollider;
            col.contacts.push_back(cp);
        }
        // Every object of this side's touching colliders, and its body's, hears it once.
        RigidBody* body = lo ? e.loBody.get() : e.hiBody.get();
        recipients_.clear();
        auto addRecipient = [&](Object* o) {
            for (auto& r : recipients_)
                if (r.get() == o) return;
            recipients_.emplace_back(o);
        };
        for (const ContactPoint& cp : col.contacts)
            if (cp.thisCollider) addRecipient(&cp.thisCollider->object());
        if (body) addRecipient(&body->object());
        for (size_t r = 0; r < recipients_.size(); ++r) {
            Ref<Object> ref = recipients_[r];
            Object* o = ref.get();
            if (!o) continue;
            for (size_t i = 0; i < o->components().size(); ++i) {
                Component* c = o->components()[i].get();
                if (c->isDestroyed() || !c->started() || !c->uses(Component::kCollisionBegin) ||
                    !c->isActiveAndEnabled())
                    continue;
                c->onCollisionBegin(col);
                if (!ref) break;
            }
        }
    }
}

// A collider or body leaves the world: its trigger overlaps end at once (the
// other side hears it now, while the leaving one still exists).
void WorldImpl::endPairsOf(int key, const Collider* collider) {
    // A collider on a body is paired under the body's id, so its own id misses: for collider 12 on
    // body 5, pair (3, 5) is found by the collider pointer. If other colliders of that body still
    // overlap, the pair begins anew after the next step.
    auto involved = [&](const PairRecord& p) {
        return p.lo == key || p.hi == key ||
               (collider && (p.loCollider == collider || p.hiCollider == collider));
    };
    std::erase_if(contactPairs_, involved);
    std::vector<PairRecord> ended;
    for (const PairRecord& p : triggerPairs_)
        if (involved(p)) ended.push_back(p);
    if (ended.empty()) return;
    // Erased before delivery and delivered from a local copy, because a handler can remove more
    // colliders and come back into this function.
    std::erase_if(triggerPairs_, involved);
    if (eventsSuppressed_) return;
    for (const PairRecord& p : ended)
        deliverTrigger(false, p);
}

} // namespace eng::detail
