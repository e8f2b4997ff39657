#pragma once

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/key_value_store.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace eng {

// The engine: owns the objects of the current scene (and the persistent ones),
// runs the frame in its fixed order, and holds the services back ends provide.
//
// One frame: scene switch; physics steps (components, then world, then events);
// frame steps; routines; after-update steps; render; GUI passes; destroyed
// objects go; the store commits.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- the frame
    void frame(float unscaledDeltaTime);
    // Runs one GUI pass over every active component (called by the GUI system).
    void runGuiPass();
    // Calls onCameraRendered on the components of the camera's object.
    void sendCameraRendered(Object& cameraObject, Camera& camera);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // ---- objects
    Object* createObject(const std::string& name, Transform* parent = nullptr);
    // The object and its children go at the end of the frame.
    void destroy(Object* object);
    void destroy(Component* component);
    // At once; for tools and tear-down, not for gameplay.
    void destroyImmediate(Object* object);
    void dontDestroyOnLoad(Object* object);
    // Active objects only. A name, or a path of names ("WinMenu/GarageText") that may
    // start at any object, or with a leading "/" at a root ("/Canvas/WinMenu"). Among
    // several matches the first wins, searching roots first, then their children level
    // by level, in creation order.
    Object* find(const std::string& nameOrPath) const;
    Object* findIncludingInactive(const std::string& nameOrPath) const;
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    const std::vector<Object*>& roots() const { return roots_; }
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Object* r : roots_) {
            std::vector<T*> found;
            r->getComponentsInChildren(found, includeInactive);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Object* r : roots_)
            r->getComponentsInChildren(found, includeInactive);
        return found;
    }

    // While deferred, new components wait for endDeferredCreation() before their
    // creation steps run; loaders use it so a whole scene or prefab exists first.
    void beginDeferredCreation() { ++deferDepth_; }
    void endDeferredCreation();

    // ---- scenes
    void setSceneLoader(SceneLoader* loader) { loader_ = loader; }
    void setBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& sceneName) const;
    // Takes effect at the start of the next frame.
    void loadScene(const std::string& name);
    // Loads over the next few frames, then switches.
    void loadSceneAsync(const std::string& name);
    void reloadScene() { loadScene(sceneName_); }
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    bool isSceneLoadPending() const { return !pendingScene_.empty(); }
    // Called after every scene load with the new scene's name (tools and tests).
    void addSceneLoadedListener(std::function<void(const std::string&)> l) {
        sceneListeners_.push_back(std::move(l));
    }
    // Errors of the last scene load (empty when it loaded).
    bool lastLoadFailed() const { return lastLoadFailed_; }

    void quit() { quitRequested_ = true; }

    // ---- focus
    // Whether the player is with the game: false while the window has lost the focus
    // or the app is in the background. A change is told to every active component
    // (onFocusChanged) at once; setting the same value again tells nobody.
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    bool quitRequested() const { return quitRequested_; }

    // ---- store
    void setStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
    KeyValueStore& store() { return *store_; }
    bool hasStore() const { return store_ != nullptr; }

    // ---- systems and services
    void addSystem(EngineSystem* system) { systems_.push_back(system); }
    void removeSystem(EngineSystem* system);
    template <class T>
    void setService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Keeps an object alive for as long as the engine (back ends, services).
    template <class T>
    T* own(std::unique_ptr<T> p) {
        T* raw = p.get();
        owned_.push_back(std::shared_ptr<void>(std::move(p)));
        return raw;
    }

    // ---- used by objects and components
    void registerComponent(Component* c);
    void objectActivated(Object& o, bool active);
    void componentEnabledChanged(Component& c);
    void startRoutine(Component& owner, Routine routine);
    void reparented(Object& child, Transform* oldParent);
    size_t componentCount() const { return components_.size(); }
    // How many components of exactly class T were ever attached: a cheap sign for a
    // cached search of T that it may have missed a new one (not counting subclasses).
    template <class T>
    size_t componentsMade() const {
        auto it = made_.find(std::type_index(typeid(T)));
        return it == made_.end() ? 0 : it->second;
    }

private:
    void switchScene();
    void flushStarts();
    void runPhysicsSteps();
    void runRoutines();
    void destroyPending();
    void unloadScene();
    void createComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyNow(Object* o);
    template <class F>
    void dispatch(int list, Component::Moment m, F&& call);
    void sweep();
    Object* findIn(const std::string& path, bool includeInactive) const;

    Time time_;
    Random random_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;               // every live component, in creation order
    std::unordered_map<std::type_index, size_t> made_; // components attached, by class
    // Per frame moment (physics step, frame, after-frame, GUI): the components that
    // may use it; one that turns out not to is dropped from the list.
    std::vector<Component*> momentLists_[4];
    std::vector<std::unique_ptr<Component>> deadComponents_; // freed at the next sweep
    bool needsSweep_ = false;
    std::vector<Component*> pendingCreate_; // waiting for deferred creation
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Component*> pendingDestroyComponents_;
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        float resumeAt;
    };
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> newRoutines_;
    int deferDepth_ = 0;
    bool dispatching_ = false;
    float physicsAccumulator_ = 0;

    SceneLoader* loader_ = nullptr;
    std::vector<std::string> buildList_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::string pendingScene_;
    int pendingFrames_ = 0;
    bool lastLoadFailed_ = false;
    std::vector<std::function<void(const std::string&)>> sceneListeners_;
    bool quitRequested_ = false;
    bool focused_ = true;

    std::unique_ptr<KeyValueStore> store_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
};

} // namespace eng
