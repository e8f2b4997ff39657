/*
 * Runs a scene's objects through a fixed frame: components are created, enabled, started, stepped
 * through per-moment lists, and at last disabled, destroyed and freed. frame() sets the order and
 * calls flushStarts ahead of the component moments, so onStart comes before a component's first
 * step. Destruction has two halves: destroyNow runs the handlers and unlinks the object, and sweep
 * later purges the raw pointers and frees the memory. The dispatching_ flag ties the two together,
 * since sweep does nothing while a moment list is being walked. Scene switches use the same paths,
 * with creation held back until the loader returns.
 */
#include "platform/core/engine.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace eng {

Engine::Engine() = default;

Engine::~Engine() {
    // Components may talk to systems while they go, so objects go first.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (!(*it)->isDestroyed()) destroyNow(*it);
    sweep();
    objects_.clear();
    routines_.clear();
    newRoutines_.clear();
    // A commit may be held back for a later frame, and none follows here, so this has to be a
    // flush.
    if (store_) store_->flush();
}

// ---------------------------------------------------------------- the frame

void Engine::frame(float unscaledDeltaTime) {
    // 1. Scene switch, if one was asked for during the previous frame.
    if (!pendingScene_.empty()) {
        // loadScene leaves 0, so the switch comes in the next frame; loadSceneAsync leaves 2, so
        // two frames only count down and the third switches.
        if (pendingFrames_ > 0)
            --pendingFrames_;
        else
            switchScene();
    }

    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    // Scaled time stands still at a timeScale of 0 while unscaledTime runs on. A 0.02 s frame at
    // scale 0.5 adds 0.01 to time.
    time_.deltaTime = unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    for (EngineSystem* s : systems_)
        s->onFrameBegin(*this);

    // 2. Physics steps.
    flushStarts();
    runPhysicsSteps();

    // 3. Frame steps.
    flushStarts();
    dispatch(1, Component::kFrame, [](Component& c) { c.onFrame(); });

    // 4. Routines whose wait has run out.
    runRoutines();

    // 5. After-update steps.
    flushStarts();
    dispatch(2, Component::kLateFrame, [](Component& c) { c.onLateFrame(); });
    for (EngineSystem* s : systems_)
        s->onAfterLateFrame(*this);

    // 6. Cameras render; 7. GUI passes.
    for (EngineSystem* s : systems_)
        s->onRender(*this);
    // A second loop, so that each system has rendered before the first GUI pass starts.
    for (EngineSystem* s : systems_)
        s->onGui(*this);

    // Destroyed objects go at the end of the frame; changed keys are committed.
    destroyPending();
    for (EngineSystem* s : systems_)
        s->onFrameEnd(*this);
    // Last, so that keys written by onDestroy handlers or by onFrameEnd go out with this frame.
    if (store_) store_->commit();
}

void Engine::runPhysicsSteps() {
    if (time_.timeScale <= 0.0f) return;
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // A small epsilon keeps 0.02 s frames from losing a step to rounding.
    while (physicsAccumulator_ + 1e-6f >= time_.fixedDeltaTime &&
           steps < time_.maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        dispatch(0, Component::kPhysicsStep, [](Component& c) { c.onPhysicsStep(); });
        for (EngineSystem* s : systems_)
            s->onPhysicsStep(*this, time_.fixedDeltaTime);
        // Components made during this step get onStart before the next one; otherwise dispatch
        // would pass over them.
        flushStarts();
    }
    // A frame too long to catch up with drops the rest instead of snowballing.
    if (steps == time_.maxPhysicsStepsPerFrame && physicsAccumulator_ > time_.fixedDeltaTime)
        physicsAccumulator_ = 0;
    // The epsilon can let a step run slightly early: 0.0199995 saved up minus 0.02 would leave a
    // small debt.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

// Calls one moment on each started, active component that uses it. Entries that no longer belong
// are set to null during the walk and erased after it, so indexes stay put while handlers run.
template <class F>
void Engine::dispatch(int listIndex, Component::Moment m, F&& call) {
    // Only the outermost walk clears the flag. A dispatch nested in a handler must leave it set,
    // or a sweep could free components the outer walk still holds.
    bool outer = !dispatching_;
    dispatching_ = true;
    auto& list = momentLists_[listIndex];
    // Components added during the loop are not started yet, so they wait.
    size_t n = list.size();
    bool dropped = false;
    // By index, because a handler that adds a component makes registerComponent grow this list,
    // which may move its storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (c->isDestroyed() || !c->uses(m)) {
            list[i] = nullptr;
            dropped = true;
            continue;
        }
        // Skipped but kept in the list: the component may be started or enabled later.
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        call(*c);
        // The base implementation marks a moment the class does not override.
        if (!c->uses(m)) {
            list[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (outer) dispatching_ = false;
}

// Flushes starts itself, since components may have been made after the frame's last flush, for
// example in an earlier pass.
void Engine::runGuiPass() {
    flushStarts();
    dispatch(3, Component::kGui, [](Component& c) { c.onGui(); });
}

void Engine::sendCameraRendered(Object& cameraObject, Camera& camera) {
    for (auto& c : cameraObject.components())
        if (c->started_ && c->uses(Component::kCameraRendered) && c->isActiveAndEnabled())
            c->onCameraRendered(camera);
}

// Resumes each due routine at most once per call, so a wait of 0 means the next frame. Routines
// started by a resumed one land in newRoutines_, which keeps routines_ from growing during the
// walk.
void Engine::runRoutines() {
    for (auto& r : newRoutines_)
        routines_.push_back(std::move(r));
    newRoutines_.clear();
    for (auto& r : routines_) {
        Component* owner = r.owner.get();
        if (!owner || r.routine.done() || time_.time + 1e-6f < r.resumeAt) continue;
        float wait = r.routine.resume();
        // The wait counts from now, not from the time the routine was due: due at 2.50 but resumed
        // at 2.53, a wait of 0.5 ends at 3.03.
        r.resumeAt = time_.time + wait;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](RoutineEntry& r) { return !r.owner || r.routine.done(); }),
                    routines_.end());
}

void Engine::startRoutine(Component& owner, Routine routine) {
    // Finished routines are never stored, neither here nor when the first run ends without a wait.
    if (routine.done()) return;
    // The routine runs to its first wait at once, as a call would.
    float wait = routine.resume();
    if (routine.done()) return;
    newRoutines_.push_back({Ref<Component>(&owner), std::move(routine), time_.time + wait});
}

// ---------------------------------------------------------------- lifecycle

void Engine::registerComponent(Component* c) {
    components_.push_back(c);
    // typeid gives the class of the complete object only once construction is over, so registering
    // from a base constructor would count the wrong class.
    ++made_[std::type_index(typeid(*c))];
    // Which moments the class overrides is not known yet, so it enters all four lists and dispatch
    // drops it where it does not belong.
    for (auto& list : momentLists_)
        list.push_back(c);
    // On an inactive object neither branch runs; objectActivated creates the component when the
    // object first becomes active.
    if (deferDepth_ > 0)
        pendingCreate_.push_back(c);
    else if (c->object().activeInHierarchy())
        createComponent(*c);
}

// Calls nest, and only the one that brings the depth to 0 creates anything. The list is moved out
// first, so components added by onCreate handlers are not appended to the vector being walked;
// with the depth at 0 they are created directly.
void Engine::endDeferredCreation() {
    if (--deferDepth_ > 0) return;
    auto pending = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (Component* c : pending)
        if (!c->isDestroyed() && c->object().activeInHierarchy() && !c->created_)
            createComponent(*c);
}

void Engine::createComponent(Component& c) {
    // Set before the handler, so that a change of activity inside onCreate does not create the
    // component a second time.
    c.created_ = true;
    c.onCreate();
    if (c.isDestroyed()) return;
    if (c.isActiveAndEnabled()) enableComponent(c);
    // Queued even when disabled: flushStarts then drops it, and enabling it later queues it again.
    pendingStart_.push_back(&c);
}

// enableSent_ keeps onEnable and onDisable strictly alternating, whichever path asks. It changes
// before the handler runs, so a nested call does not repeat it.
void Engine::enableComponent(Component& c) {
    if (c.enableSent_) return;
    c.enableSent_ = true;
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    if (!c.enableSent_) return;
    c.enableSent_ = false;
    c.onDisable();
}

void Engine::objectActivated(Object& o, bool active) {
    // The size is read anew on each turn because handlers may add components to this object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.isDestroyed()) continue;
        if (active) {
            // Left for endDeferredCreation, so that no component is created before the rest of its
            // scene or prefab exists.
            if (deferDepth_ > 0 && !c.created_) continue;
            if (!c.created_) {
                createComponent(c);
            } else if (c.enabled_) {
                enableComponent(c);
                // This may queue a component twice; flushStarts skips the second entry through
                // started_.
                if (!c.started_) pendingStart_.push_back(&c);
            }
        } else {
            disableComponent(c);
        }
    }
}

void Engine::componentEnabledChanged(Component& c) {
    // Nothing to send yet: createComponent looks at the enabled state when its turn comes.
    if (!c.created_) return;
    if (c.isActiveAndEnabled()) {
        enableComponent(c);
        if (!c.started_) pendingStart_.push_back(&c);
    } else {
        disableComponent(c);
    }
}

// Works in batches until none is left, so a component created inside onStart is started in the
// same flush. Each batch is moved out because those handlers push to pendingStart_.
void Engine::flushStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            if (c->isDestroyed() || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue; // started when enabled again
            c->started_ = true;
            c->onStart();
        }
    }
}

// ---------------------------------------------------------------- objects

Object* Engine::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<Object>(*this, name));
    Object* o = objects_.back().get();
    // Each object begins as a root, the state reparented expects: a null old parent and a new one
    // take it off roots_.
    roots_.push_back(o);
    if (parent) o->transform().setParent(parent, false);
    return o;
}

void Engine::reparented(Object& child, Transform* oldParent) {
    Transform* p = child.transform().parent();
    if (!oldParent && p)
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &child), roots_.end());
    if (oldParent && !p) roots_.push_back(&child);
    // Persistence is taken on from the parent but not given up here when the child moves away
    // again.
    if (p && p->object().isPersistent()) child.persistent_ = true;
    child.refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

void Engine::destroy(Object* object) {
    // The flag set below keeps an object from being queued twice, and the find functions pass over
    // it from then on.
    if (!object || object->pendingDestroy_ || object->isDestroyed()) return;
    object->pendingDestroy_ = true;
    pendingDestroy_.push_back(object);
}

// There is no pending flag for components; a repeated request is caught by the isDestroyed check
// in destroyPending.
void Engine::destroy(Component* component) {
    if (!component || component->isDestroyed()) return;
    pendingDestroyComponents_.push_back(component);
}

void Engine::destroyImmediate(Object* object) {
    if (object && !object->isDestroyed()) destroyNow(object);
    // Inside a dispatch this returns without freeing, and the memory lasts until a later sweep.
    sweep();
}

void Engine::destroyPending() {
    for (size_t i = 0; i < pendingDestroyComponents_.size(); ++i) {
        Component* c = pendingDestroyComponents_[i];
        if (c->isDestroyed()) continue;
        disableComponent(*c);
        // A component whose onCreate never ran gets no onDestroy either.
        if (c->created_) c->onDestroy();
        c->expireReferences();
        auto& list = c->object().components_;
        auto it = std::find_if(list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != list.end()) {
            // The object gives up ownership now, but the component lists still hold raw pointers,
            // so the memory is kept until sweep has purged them.
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
        }
        needsSweep_ = true;
    }
    pendingDestroyComponents_.clear();
    // Destroying may destroy more (onDestroy handlers), so walk by index.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i];
        if (!o->isDestroyed()) destroyNow(o);
    }
    pendingDestroy_.clear();
    sweep();
}

void Engine::destroyNow(Object* o) {
    // Children first, so a parent's handlers still see its own components.
    Transform& t = o->transform();
    // Each recursive call ends by unlinking that child from this transform, which is what makes
    // the loop finish.
    while (t.childCount() > 0)
        destroyNow(&t.child(t.childCount() - 1)->object());
    for (auto& c : o->components_) {
        if (c->isDestroyed()) continue;
        disableComponent(*c);
        if (c->created_) c->onDestroy();
    }
    // A separate loop after the handlers, so that references between components of one object
    // still hold during each onDestroy.
    for (auto& c : o->components_)
        c->expireReferences();
    o->expireReferences();
    if (Transform* p = t.parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
        ++t.version_;
    }
    // The memory stays until the sweep, so lists being walked stay valid.
    needsSweep_ = true;
}

void Engine::sweep() {
    // needsSweep_ stays set when a dispatch is running, so the next call outside it does the work.
    if (!needsSweep_ || dispatching_) return;
    needsSweep_ = false;
    // This test reads the component itself, so the pointer lists must be purged before objects_
    // and deadComponents_ release the memory.
    auto dead = [](Component* c) { return !c || c->isDestroyed(); };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                      components_.end());
    for (auto& list : momentLists_)
        list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    pendingCreate_.erase(std::remove_if(pendingCreate_.begin(), pendingCreate_.end(), dead),
                         pendingCreate_.end());
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [](Object* o) { return o->isDestroyed(); }),
        roots_.end());
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](Object* o) { return o->isDestroyed(); }),
                          pendingDestroy_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<Object>& o) { return o->isDestroyed(); }),
        objects_.end());
    deadComponents_.clear();
}

void Engine::dontDestroyOnLoad(Object* object) {
    if (!object) return;
    // Marks the whole tree from its root, because unloadScene looks only at roots when it decides
    // what goes.
    Object* root = &object->transform().root()->object();
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (Transform* c : o->transform().children())
            stack.push_back(&c->object());
    }
}

namespace {

// The names of a path ("A/B/C"); empty when a name is missing ("A//B", "A/").
std::vector<std::string> pathNames(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For "A/B" the first turn takes "A" and moves start to 2; the second finds no slash, and
        // the oversized count makes substr take the rest, "B".
        names.push_back(path.substr(start, slash - start));
        if (names.back().empty()) return {};
        if (slash == std::string::npos) return names;
        start = slash + 1;
    }
}

// True when the object's name and its ancestors' are the path's names, read upward;
// anchored, the first name must be a root's.
bool endsPath(const Transform& t, const std::vector<std::string>& names, bool anchored) {
    const Transform* at = &t;
    for (size_t i = names.size(); i-- > 0;) {
        if (!at || at->object().name() != names[i]) return false;
        at = at->parent();
    }
    // For an object C under B under A, the path "B/C" matches with A left over: true when
    // unanchored, false when anchored.
    return !anchored || !at;
}

} // namespace

Object* Engine::findIn(const std::string& path, bool includeInactive) const {
    const bool anchored = !path.empty() && path[0] == '/';
    const std::vector<std::string> names = pathNames(anchored ? path.substr(1) : path);
    if (names.empty()) return nullptr;
    // Roots first, then their children level by level, each level in creation order:
    // the first object that ends the path.
    std::vector<const Transform*> queue;
    for (Object* r : roots_)
        queue.push_back(&r->transform());
    for (size_t i = 0; i < queue.size(); ++i) {
        Object& o = queue[i]->object();
        // Skipping an object here also leaves out everything below it, since its children are
        // never queued.
        if (o.isPendingDestroy() || o.isDestroyed()) continue;
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (endsPath(*queue[i], names, anchored)) return &o;
        for (Transform* c : queue[i]->children())
            queue.push_back(c);
    }
    return nullptr;
}

Object* Engine::find(const std::string& nameOrPath) const {
    return findIn(nameOrPath, false);
}

Object* Engine::findIncludingInactive(const std::string& nameOrPath) const {
    return findIn(nameOrPath, true);
}

// Follows objects_, so matches come in creation order and findWithTag returns the oldest.
std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->isPendingDestroy() && !o->isDestroyed() &&
            o->tag() == tag)
            out.push_back(o.get());
    return out;
}

Object* Engine::findWithTag(const std::string& tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---------------------------------------------------------------- scenes

int Engine::buildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void Engine::loadScene(const std::string& name) {
    // There is one slot, so a later request replaces an earlier one together with its countdown.
    pendingScene_ = name;
    pendingFrames_ = 0;
}

void Engine::loadSceneAsync(const std::string& name) {
    pendingScene_ = name;
    pendingFrames_ = 2;
}

void Engine::unloadScene() {
    for (EngineSystem* s : systems_)
        s->onSceneUnloading(*this);
    // Collected first, because onDestroy handlers may create or reparent objects and so change
    // roots_.
    std::vector<Object*> doomed;
    for (Object* r : roots_)
        if (!r->isPersistent() && !r->isDestroyed()) doomed.push_back(r);
    for (Object* r : doomed)
        destroyNow(r);
    sweep();
}

void Engine::switchScene() {
    std::string name = std::move(pendingScene_);
    // Emptied before any handler runs, so a scene requested during this switch stays pending for
    // the next frame.
    pendingScene_.clear();
    unloadScene();
    sceneName_ = name;
    sceneIndex_ = buildIndexOf(name);
    time_.levelLoadTime = time_.time;
    lastLoadFailed_ = false;
    // Only components that lived before the load (the persistent ones) hear of it.
    const size_t before = components_.size();
    beginDeferredCreation();
    // A missing loader counts as a failed load. The old scene is gone by then, and the steps below
    // still run, the listeners included.
    if (!loader_ || !loader_->loadScene(*this, name)) {
        lastLoadFailed_ = true;
        Log::error("scene '" + name + "' could not be loaded");
    }
    endDeferredCreation();
    // New components are appended, so the survivors hold the first places; the second bound covers
    // a list that shrinks while handlers run.
    for (size_t i = 0; i < before && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->isDestroyed() && c->created_ && c->uses(Component::kSceneLoaded) &&
            c->isActiveAndEnabled())
            c->onSceneLoaded(sceneIndex_);
    }
    for (EngineSystem* s : systems_)
        s->onSceneLoaded(*this);
    for (auto& l : sceneListeners_)
        l(sceneName_);
}

// ---------------------------------------------------------------- focus

void Engine::setFocused(bool focused) {
    if (focused == focused_) return;
    // Set ahead of the calls, so handlers that ask focused() see the new value.
    focused_ = focused;
    // A copy, walked as a dispatch: a handler may create or destroy components.
    const std::vector<Component*> listeners = components_;
    const bool outer = !dispatching_;
    dispatching_ = true;
    for (Component* c : listeners)
        if (c && !c->isDestroyed() && c->started_ && c->uses(Component::kFocusChanged) &&
            c->isActiveAndEnabled())
            c->onFocusChanged(focused);
    if (outer) dispatching_ = false;
}

void Engine::removeSystem(EngineSystem* system) {
    // Only forgets the pointer; systems_ does not own what it lists, and the order of the others
    // is kept.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

} // namespace eng
