/*
 * Owns the tree of game objects, drives the life of their behaviours and runs the frame. A
 * behaviour passes through awake, onEnable and start, and enters the per-frame lists only after
 * start. step() runs posted tasks, starts, fixed steps, updates, tweens, routines and late updates
 * in that order, and leaves destruction and scene loading to the end. Hooks may create, disable or
 * destroy things while a pass is running, so the passes keep handles or look at the flags again
 * after a hook returns.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <typeinfo>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"

namespace eng {

namespace {

// These numbers index lists_ and slots_ and are also the bit positions in hooks_.
constexpr int kFixedList = 0;
constexpr int kUpdateList = 1;
constexpr int kLateList = 2;

// Clears the in-frame flag however the frame ends.
struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    ~FrameScope() { flag = false; }
};

}  // namespace

Runtime::Runtime()
    : context_(Context::current()),
      previous_(context_.runtime_),
      queue_(MainThreadQueue::main()),
      scheduler_(time_),
      tweens_(time_) {
    time_.begin(Clock::current().monotonicSeconds());
    // The destructor puts previous_ back, so nested runtimes must end in reverse order of
    // creation.
    context_.runtime_ = this;
}

Runtime::~Runtime() {
    // Hooks that run while tearing down may create objects; those go too.
    while (!roots_.empty()) destroyNow(roots_.back().get());
    // Comes after the objects, whose teardown still calls the scheduler.
    scheduler_.stopEverything();
    context_.runtime_ = previous_;
}

Runtime& Runtime::of(const Object* object) {
    if (const auto* gameObject = dynamic_cast<const GameObject*>(object))
        return gameObject->runtime();
    // A null object fails both casts and falls through to the current runtime.
    if (const auto* component = dynamic_cast<const Component*>(object)) return component->runtime();
    return current();
}

Runtime& Runtime::current() {
    Runtime* runtime = tryCurrent();
    if (runtime == nullptr) throw std::logic_error("no eng::Runtime exists");
    return *runtime;
}

GameObject* Runtime::createObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return raw;
}

void Runtime::destroy(GameObject* object, double delay) {
    if (object == nullptr || object->dying_) return;
    // Even with no delay the object lives until processDestroys; a negative delay counts as 0.
    // Asking twice does no harm, because the second entry's handle is empty once the first has
    // been carried out.
    pendingDestroy_.push_back({object, nullptr, time_.time_ + std::max(0.0, delay)});
}

void Runtime::destroy(Component* component, double delay) {
    if (component == nullptr || component->dying_) return;
    pendingDestroy_.push_back({nullptr, component, time_.time_ + std::max(0.0, delay)});
}

void Runtime::markSurvive(GameObject* object) {
    if (object == nullptr) return;
    // performLoad checks the flag on roots only, so a child must first leave its parent or it
    // would go with it.
    if (object->parent_ != nullptr) object->setParent(nullptr, true);
    object->survives_ = true;
}

GameObject* Runtime::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view head = path.substr(0, slash);
        for (const auto& root : roots_) {
            // Roots may share a name: for "Menu/Play" each active "Menu" is tried until one has an
            // active "Play".
            if (root->name_ != head || !root->activeInHierarchy_) continue;
            GameObject* found = root->findChild(path.substr(slash + 1));
            if (found && found->activeInHierarchy_) return found;
        }
        return nullptr;
    }
    const GameObject* found = nullptr;
    for (std::size_t i = 0; i < roots_.size() && !found; ++i) {
        roots_[i]->visit(false, [&](const GameObject& o) {
            if (o.name_ == path) found = &o;
            return found == nullptr;
        });
    }
    return const_cast<GameObject*>(found);
}

GameObject* Runtime::instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = nullptr;
    // Awakes wait until the whole copy is assembled, so no hook sees half a tree.
    build([&] { copy = cloneTree(original, parent); });
    return copy;
}

GameObject* Runtime::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
    GameObject* copy = nullptr;
    build([&] {
        copy = cloneTree(original, parent);
        // Set inside the build, so awake already finds the object in its place.
        copy->transform().setPosition(position);
    });
    return copy;
}

GameObject* Runtime::cloneTree(const GameObject& original, GameObject* parent) {
    for (const auto& c : original.components_) {
        if (c->cloner_ == nullptr) {
            throw std::logic_error("cannot instantiate \"" + original.name_ + "\": a " +
                                   typeid(*c).name() + " cannot be copied");
        }
    }
    // Counted first: the copy may be going under the original itself.
    const std::size_t children = original.children_.size();
    GameObject* copy = createObject(original.name_, parent);
    copy->activeSelf_ = original.activeSelf_;
    copy->drawOrder_ = original.drawOrder_;
    // createObject assumed an active object; this must be right before components are attached,
    // since they read it.
    copy->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    const Transform& from = original.transform_;
    Transform& to = copy->transform_;
    to.setLocalPosition(from.localPosition());
    to.setLocalEulerAngles(from.localEulerAngles());
    to.setLocalScale(from.localScale());
    to.setSize(from.size());
    for (std::size_t i = 0; i < original.components_.size(); ++i) {
        const Component& c = *original.components_[i];
        std::unique_ptr<Component> clone = c.cloner_(c);
        // Passed on so that the copy can itself be copied.
        clone->cloner_ = c.cloner_;
        Behaviour* b = c.behaviour_ ? static_cast<Behaviour*>(clone.get()) : nullptr;
        copy->attach(std::move(clone), b, c.behaviour_ ? c.behaviour_->hooks_ : 0);
    }
    // If a copy goes under its own original with three children, it becomes the child at index 3;
    // stopping at 3 keeps it from copying itself.
    for (std::size_t i = 0; i < children; ++i) cloneTree(*original.children_[i], copy);
    return copy;
}

// --- lifecycle -----------------------------------------------------------------------

void Runtime::componentAdded(Behaviour* b) {
    if (building_ > 0) {
        // While queued_ is set, activeChanged and enabledChanged leave the behaviour alone;
        // endBuild takes it over.
        b->queued_ = true;
        awaitingAwake_.emplace_back(b);
        return;
    }
    // On an inactive object awake waits until activeChanged reports it active.
    if (b->gameObject_->activeInHierarchy_) wake(b);
}

void Runtime::wake(Behaviour* b) {
    if (!b->awoken_) {
        // Set before the call, so a hook that leads back here cannot run awake twice.
        b->awoken_ = true;
        b->awake();
    }
    // Checked after awake, which may have disabled, deactivated or destroyed the behaviour.
    if (b->enabled_ && b->gameObject_->activeInHierarchy_ && !b->dying_) enable(b);
}

void Runtime::enable(Behaviour* b) {
    if (b->live_) return;
    b->live_ = true;
    b->onEnable();
    // onEnable may have switched the behaviour off again; it must then not be queued or listed.
    if (!b->live_) return;
    // One that has started before returns straight to its lists; a new one waits for runStarts.
    if (b->started_) {
        addToLists(b);
    } else if (!b->startQueued_) {
        b->startQueued_ = true;
        starting_.emplace_back(b);
    }
}

void Runtime::disable(Behaviour* b) {
    if (!b->live_) return;
    b->live_ = false;
    removeFromLists(b);
    b->onDisable();
}

void Runtime::activeChanged(Behaviour* b, bool active) {
    if (b->queued_ || b->dying_) return;
    if (active) {
        wake(b);
    } else {
        disable(b);
        // Deactivating the object stops the routines; merely disabling the behaviour, in
        // enabledChanged, lets them go on.
        scheduler_.stopAll(b);
    }
}

void Runtime::enabledChanged(Behaviour* b) {
    // Before awake there is nothing to switch: wake reads enabled_ when its time comes.
    if (b->queued_ || !b->awoken_ || b->dying_) return;
    if (!b->enabled_) {
        disable(b);
    } else if (b->gameObject_->activeInHierarchy_) {
        enable(b);
    }
}

void Runtime::addToLists(Behaviour* b) {
    for (int i = 0; i < 3; ++i) {
        // With hooks_ equal to 5 (binary 101) the behaviour joins the fixed and late lists but not
        // the update list. A negative slot means not listed, which prevents double entries.
        if ((b->hooks_ & (1 << i)) && b->slots_[i] < 0) lists_[i].add(b, b->slots_[i]);
    }
}

void Runtime::removeFromLists(Behaviour* b) {
    for (int i = 0; i < 3; ++i) {
        if (b->slots_[i] >= 0) lists_[i].remove(b->slots_[i]);
    }
}

void Runtime::endBuild() {
    // Builds nest; only the outermost one goes on to wake the batch.
    if (--building_ > 0) return;
    // Everything built gets its awake before anything gets its onEnable, so that
    // singletons set up in awake are there for the others.
    std::vector<Handle<Behaviour>> batch;
    // An awake may start a build of its own, which then fills and finishes a fresh list.
    batch.swap(awaitingAwake_);
    // Cleared for the whole batch before any hook runs, so a hook can already activate or enable a
    // later member.
    for (auto& h : batch) h->queued_ = false;
    for (auto& h : batch) {
        Behaviour* b = h.get();
        // An earlier awake may have destroyed, deactivated or already woken this one.
        if (b && !b->awoken_ && !b->dying_ && b->gameObject_->activeInHierarchy_) {
            b->awoken_ = true;
            b->awake();
        }
    }
    for (auto& h : batch) {
        Behaviour* b = h.get();
        if (b && b->awoken_ && b->enabled_ && !b->dying_ && b->gameObject_->activeInHierarchy_) {
            enable(b);
        }
    }
}

void Runtime::runStarts() {
    // A start may enable further behaviours; they get their start in this same call.
    while (!starting_.empty()) {
        startingNow_.swap(starting_);
        for (auto& h : startingNow_) {
            Behaviour* b = h.get();
            if (b == nullptr) continue;
            // Cleared even if start is skipped, so that a behaviour disabled meanwhile can be
            // queued again later.
            b->startQueued_ = false;
            if (!b->live_ || b->started_) continue;
            b->started_ = true;
            b->start();
            if (b->live_) addToLists(b);
        }
        startingNow_.clear();
    }
}

void Runtime::runList(int list) {
    BehaviourList& items = lists_[list];
    // Fixed beforehand, so behaviours added by the hooks wait for the next pass.
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (b == nullptr) continue;
        switch (list) {
            case kFixedList:
                b->fixedUpdate();
                break;
            case kUpdateList:
                b->update();
                break;
            default:
                b->lateUpdate();
                break;
        }
    }
    // Gaps left by removals are closed only now, when no index into the list is in use; the
    // callback gives access to each behaviour's slot.
    items.compact([list](Behaviour* b) -> std::int32_t& { return b->slots_[list]; });
}

void Runtime::step() {
    // Covers the whole frame, so loadScene called from any hook is put off.
    FrameScope frame(inFrame_);
    time_.beginFrame(Clock::current().monotonicSeconds());
    // Drained first, so that starts and updates of this frame see what the workers delivered.
    queue_.drain();
    runStarts();
    while (time_.nextFixedStep()) {
        // With no fixed updates and nothing to start, a step runs no code: the fixed clock
        // catches up step by step (the same sums) without the passes.
        if (lists_[kFixedList].size() == 0 && starting_.empty()) {
            time_.finishFixedSteps();
            break;
        }
        runList(kFixedList);
        // Objects made in one fixed step get their start before the next.
        runStarts();
    }
    runList(kUpdateList);
    tweens_.step();
    scheduler_.resumeDue();
    runList(kLateList);
    scheduler_.resumeEndOfFrame();
    // Presses are cleared only after everything that may ask for keyDown has run.
    input_.endFrame();
    processDestroys();
    if (pendingScene_) {
        const std::string name = std::move(*pendingScene_);
        // Emptied before loading, so a hook of the new scene can request another load, which then
        // happens at the end of the next frame.
        pendingScene_.reset();
        performLoad(name);
    }
}

void Runtime::setApplicationPaused(bool paused) {
    // Gathered first because the hooks may change the tree; each is checked again before its call.
    std::vector<Handle<Behaviour>> live;
    for (const auto& root : roots_) {
        root->visit(false, [&live](const GameObject& o) {
            for (const auto& c : o.components_) {
                if (c->behaviour_ && c->behaviour_->live_) live.emplace_back(c->behaviour_);
            }
            return true;
        });
    }
    for (auto& h : live) {
        if (Behaviour* b = h.get(); b && b->live_) b->onApplicationPause(paused);
    }
}

// --- destruction ---------------------------------------------------------------------

void Runtime::processDestroys() {
    // onDestroy hooks may destroy more; what becomes due that way goes in the same frame.
    for (;;) {
        // The tolerance keeps a rounding error from delaying a due destruction by a frame.
        const double now = time_.time_ + Time::kTolerance;
        // Waiting entries move to the front and due ones to the back, each in order of request: at
        // time 3, deadlines 5, 2, 9, 1 become 5, 9 and 2, 1.
        auto due =
            std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                  [now](const PendingDestroy& p) { return p.deadline > now; });
        if (due == pendingDestroy_.end()) return;
        dueDestroy_.assign(std::make_move_iterator(due),
                           std::make_move_iterator(pendingDestroy_.end()));
        // Removed before any hook runs, since hooks may append to this list.
        pendingDestroy_.erase(due, pendingDestroy_.end());
        for (auto& p : dueDestroy_) {
            if (GameObject* o = p.object.get()) {
                destroyNow(o);
            } else if (Component* c = p.component.get()) {
                destroyNow(c);
            }
        }
        dueDestroy_.clear();
    }
}

void Runtime::teardown(Component* c) {
    // Set first, so that hooks can no longer enable the component or ask for its destruction.
    c->dying_ = true;
    if (Behaviour* b = c->behaviour_) {
        disable(b);
        scheduler_.stopAll(b);
        // A behaviour that never awoke hears nothing of its end.
        if (b->awoken_) b->onDestroy();
        // Catches routines that onDestroy has just started.
        scheduler_.stopAll(b);
    }
}

void Runtime::teardown(GameObject* object) {
    object->dying_ = true;
    // The size is read anew each time, as a hook may add components.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        teardown(object->components_[i].get());
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) {
        teardown(object->children_[i].get());
    }
}

void Runtime::destroyNow(GameObject* object) {
    // The whole subtree hears its hooks while it is still in place and in memory.
    if (!object->dying_) teardown(object);
    auto& list = object->siblings();
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return;
    // Freed on return, after the list has been repaired, so destructors never meet it half
    // changed.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
}

void Runtime::destroyNow(Component* component) {
    GameObject* owner = component->gameObject_;
    if (owner->dying_) return;  // goes with its object
    if (!component->dying_) teardown(component);
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
}

// --- scenes --------------------------------------------------------------------------

void Runtime::registerScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool Runtime::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

bool Runtime::loadScene(std::string_view name) {
    if (!hasScene(name)) return false;
    // Never under the feet of running code: a routine may be the caller.
    if (inFrame_ || scheduler_.resuming()) {
        pendingScene_ = std::string(name);
    } else {
        performLoad(std::string(name));
    }
    // True means accepted, not loaded: during a frame the load comes at its end, and a later
    // request replaces an earlier one.
    return true;
}

void Runtime::onSceneLoaded(std::function<void(const std::string&)> listener) {
    sceneLoaded_.push_back(std::move(listener));
}

void Runtime::performLoad(const std::string& name) {
    const auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    // Destroying one root may change roots_ or remove others, so handles are collected first.
    std::vector<Handle<GameObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->survives_) doomed.emplace_back(root.get());
    }
    for (auto& h : doomed) {
        if (GameObject* o = h.get()) destroyNow(o);
    }
    sceneName_ = name;
    // A copy, so a builder that registers its own name again does not replace the function being
    // run.
    const SceneBuilder builder = it->second;
    build([&] { builder(*this); });
    // Copied because a listener may add another, which first hears the next load.
    const auto listeners = sceneLoaded_;
    for (const auto& listener : listeners) listener(name);
}

}  // namespace eng
