#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetStore.h"
#include "engine/Behaviour.h"
#include "engine/BehaviourList.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

namespace eng {

class MainThreadQueue;

// The world the game runs in: the object tree, the frame loop, time, routines and
// scenes. It belongs to the context current when it was made and ends before it; in each
// context one runtime is current (the newest alive), and the waits and the free functions
// given no object use it.
//
// One frame (step): read the clock; drain the main-thread queue; start what is new;
// fixed steps; updates; tweens; due routines; late updates; end-of-frame routines;
// destruction of what is due; a requested scene load.
class Runtime {
public:
    using SceneBuilder = std::function<void(Runtime&)>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* tryCurrent() { return Context::current().runtime_; }
    // The runtime the object lives in; the current one for no object.
    static Runtime& of(const Object* object);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    Input& input() { return input_; }
    // The pictures, sounds, texts and screens the game was started with.
    AssetStore& assets() { return assets_; }
    const AssetStore& assets() const { return assets_; }

    // Runs one frame; the real time elapsed since the previous one comes from the clock.
    void step();
    bool inFrame() const { return inFrame_; }

    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Destruction happens at the end of the frame in which the (scaled) delay has passed;
    // outside a frame, at the end of the next one.
    void destroy(GameObject* object, double delay = 0);
    void destroy(Component* component, double delay = 0);
    // The object (moved to the root first) and its subtree outlive scene loads.
    void markSurvive(GameObject* object);

    // Runs `build` with the lifecycle held back: awake and onEnable of everything added
    // meanwhile run at the end (all awakes, then all onEnables), once fields are set.
    template <class Build>
    void build(Build&& build) {
        ++building_;
        try {
            build();
        } catch (...) {
            endBuild();
            throw;
        }
        endBuild();
    }

    // A copy of the object and its subtree under `parent`, with the same local placement,
    // active flags and components (copied field by field, so handles in them still point
    // where the original's did; look parts up in awake instead). Awake and onEnable run
    // once the whole copy exists. Throws std::logic_error for a component type that
    // cannot be copied.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // The same, placed at a world position.
    GameObject* instantiate(const GameObject& original, Vec3 position, GameObject* parent);

    // An active object by name, or by a path from a root ("Canvas/Popup/Ok").
    GameObject* find(std::string_view path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (std::size_t i = 0; i < roots_.size() && !found; ++i) {
            roots_[i]->visit(includeInactive, [&found](const GameObject& o) {
                found = o.get<T>();
                return found == nullptr;
            });
        }
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            for (T* t : root->getAllInChildren<T>(includeInactive)) found.push_back(t);
        }
        return found;
    }
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* root(std::size_t index) const {
        return index < roots_.size() ? roots_[index].get() : nullptr;
    }

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Destroys every object that does not survive and builds the named scene. Inside a
    // frame (or a routine) the load happens at the end of that frame (or of the next).
    // False for an unknown name.
    bool loadScene(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    // Called after each load with the scene's name.
    void onSceneLoaded(std::function<void(const std::string&)> listener);

    // Routines that belong to no behaviour; they end with the runtime.
    RoutineHandle startRoutine(Routine routine) {
        return scheduler_.start(nullptr, std::move(routine));
    }

    // Tells every active behaviour that the application was paused or resumed.
    void setApplicationPaused(bool paused);
    // The game asks to close; the front end (or a headless driver) ends the run.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Behaviour;

    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double deadline;
    };

    void componentAdded(Behaviour* b);
    void activeChanged(Behaviour* b, bool active);
    void enabledChanged(Behaviour* b);
    void wake(Behaviour* b);
    void enable(Behaviour* b);
    void disable(Behaviour* b);
    void addToLists(Behaviour* b);
    void removeFromLists(Behaviour* b);
    void endBuild();
    void runStarts();
    void runList(int list);
    void processDestroys();
    void destroyNow(GameObject* object);
    void destroyNow(Component* component);
    void teardown(GameObject* object);
    void teardown(Component* component);
    void performLoad(const std::string& name);
    GameObject* cloneTree(const GameObject& original, GameObject* parent);

    Context& context_;
    Runtime* previous_;
    // The context's queue, drained every frame.
    MainThreadQueue& queue_;

    Time time_;
    Scheduler scheduler_;
    TweenManager tweens_;
    Input input_;
    AssetStore assets_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    BehaviourList lists_[3];
    std::vector<Handle<Behaviour>> starting_;
    std::vector<Handle<Behaviour>> startingNow_;
    std::vector<Handle<Behaviour>> awaitingAwake_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingDestroy> dueDestroy_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::vector<std::function<void(const std::string&)>> sceneLoaded_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    int building_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
};

// Shorthands for game code. Each acts on the runtime of the object it is given (with two
// runtimes, an object of one is never handled by the other); only the ones given no
// object use the current runtime.
inline GameObject* createObject(std::string name, GameObject* parent = nullptr) {
    return Runtime::of(parent).createObject(std::move(name), parent);
}
inline void destroy(GameObject* object, double delay = 0) {
    if (object != nullptr) object->runtime().destroy(object, delay);
}
inline GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return (parent != nullptr ? parent->runtime() : original.runtime())
        .instantiate(original, parent);
}
inline GameObject* instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
    return (parent != nullptr ? parent->runtime() : original.runtime())
        .instantiate(original, position, parent);
}
inline GameObject* find(std::string_view path) {
    return Runtime::current().find(path);
}
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return Runtime::current().findObjectOfType<T>(includeInactive);
}
inline void markSurvive(GameObject* object) {
    if (object != nullptr) object->runtime().markSurvive(object);
}

}  // namespace eng
