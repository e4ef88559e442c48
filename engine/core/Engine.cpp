/*
 * Owns the scenes and drives them frame by frame: Step finishes scene loads, runs the hooks that
 * are due and then frees what was destroyed. New components reach Refresh at once, or when the
 * outermost build ends, and it decides on Awake, OnEnable, OnDisable and a place in the start
 * queue. Destroy only marks and queues; FlushDestroyed does the work late in the frame. Hooks may
 * create or destroy things at many points, so the loops here lean on indexes, Refs and swapped-out
 * queues. Ended routines are reaped before their owners' memory goes.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/TapDispatch.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

// Prefs in memory, a silent audio device and recording analytics serve until the setters replace
// them, so none of the three starts out null.
Engine::Engine(EngineConfig config)
    : config_(config),
      routines_(clock_),
      random_(config.randomSeed),
      prefs_(std::make_unique<PlayerPrefs>(std::make_unique<MemoryPrefsBackend>())),
      audio_(std::make_unique<SilentAudioDevice>()),
      analytics_(MakeRecordingAnalytics(std::make_shared<AnalyticsCallLog>())) {
    // Kept apart from scenes_, so a load that replaces every loaded scene leaves it alone.
    persistent_ = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
}

// The order matters: OnDisable and OnDestroy run while the engine's members still exist, then
// ended routines are reaped, and only then are the objects freed.
Engine::~Engine() {
    for (auto& scene : scenes_) UnloadScene(*scene);
    UnloadScene(*persistent_);
    routines_.Reap();
    scenes_.clear();
    persistent_.reset();
}

// --- set-up ------------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    // The pair's first is the name used for logs and the Scene, its second the builder FinishLoads
    // runs. Registering an index again replaces both.
    sceneBuilders_[index] = {std::move(name), std::move(builder)};
}

void Engine::RegisterTemplate(std::string name, ObjectTemplate factory) { templates_[std::move(name)] = std::move(factory); }

void Engine::AddBeforeFirstSceneHook(std::function<void(Engine&)> hook) { beforeFirstScene_.push_back(std::move(hook)); }

void Engine::SetPrefs(std::unique_ptr<PlayerPrefs> prefs) { prefs_ = std::move(prefs); }

void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }

void Engine::SetAnalytics(AnalyticsClients clients) { analytics_ = std::move(clients); }

void Engine::FlushAnalytics() {
    for (auto& flush : analytics_.flushers) flush();
}

void Engine::Boot() {
    if (booted_) return;
    booted_ = true;
    // Hooks run in the order they were added, before any object of scene 0 exists.
    for (auto& hook : beforeFirstScene_) hook(*this);
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = 0;
    // With no frames left to prepare, scene 0 can activate inside this call instead of some frames
    // later.
    op->framesLeft_ = 0;
    pendingLoads_.push_back(op);
    FinishLoads();
    // Clears away objects that asked to be destroyed while they were waking up.
    FlushDestroyed();
}

// --- the frame -----------------------------------------------------------------------------------

template <class F>
static void ForEachLiveComponent(std::vector<std::unique_ptr<Scene>>& scenes, Scene& persistent, F&& f) {
    // Sizes are read again on each turn and elements reached by index, because a hook may add
    // objects or components and so move the vectors' storage. What is added during a pass may be
    // visited in it, but the frame hooks skip it until its Start has run.
    auto visit = [&](Scene& scene) {
        auto& objects = scene.objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject& o = *objects[i];
            if (o.destroyPending() || !o.activeInHierarchy()) continue;
            auto& components = o.components();
            for (std::size_t j = 0; j < components.size(); ++j) f(*components[j]);
        }
    };
    for (std::size_t s = 0; s < scenes.size(); ++s) visit(*scenes[s]);
    visit(persistent);
}

void Engine::Step(float realSeconds) {
    clock_.BeginFrame(realSeconds);
    // 1. A scene load that is ready replaces the loaded scenes.
    FinishLoads();
    // 2. First-active hooks.
    RunStarts();
    // 3. Fixed steps for the scaled time that passed.
    while (clock_.ConsumeFixedStep()) {
        ForEachLiveComponent(scenes_, *persistent_, [](Component& c) {
            if (c.inEffect_ && c.started_) c.FixedUpdate();
        });
    }
    // 4. Input: taps to UI buttons, then to the topmost 2D collider; keys are readable from here on.
    input_.BeginFrame();
    // Taps come before Update, so this frame's Update already sees what a tap changed.
    DispatchTaps(*this);
    // 5. Per-frame hooks.
    ForEachLiveComponent(scenes_, *persistent_, [](Component& c) {
        if (c.inEffect_ && c.started_) c.Update();
    });
    // 6. Routines whose wait is over, in the order they were started.
    routines_.Step();
    // 7. Late-frame hooks.
    ForEachLiveComponent(scenes_, *persistent_, [](Component& c) {
        if (c.inEffect_ && c.started_) c.LateUpdate();
    });
    // 8. Deferred destruction.
    FlushDestroyed();
    // Takes the real time of the frame, not the clock's scaled time.
    audio_->Tick(realSeconds);
    // 9. The front-end draws after this returns.
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachLiveComponent(scenes_, *persistent_, [paused](Component& c) {
        if (c.inEffect_) c.OnApplicationPause(paused);
    });
    // The pause hooks have run by now, so what they wrote to the prefs is part of this save.
    if (paused) {
        prefs_->Save();
        FlushAnalytics();
    }
}

void Engine::Quit() {
    prefs_->Save();
    FlushAnalytics();
}

// --- component lifecycle -------------------------------------------------------------------------

void Engine::ComponentAttached(Component& component) {
    // Waking is put off during a build, so that Awake finds the whole object graph in place and
    // not just the parts made so far.
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
        return;
    }
    Refresh(component);
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Only the outermost build gets here. The list is swapped out because an Awake may start a
    // build of its own, which fills and empties pendingAwake_ again while this loop runs. The Refs
    // cover components that go away in the meantime.
    std::vector<Ref<Component>> woken;
    woken.swap(pendingAwake_);
    for (auto& ref : woken)
        if (Component* c = ref.get()) Refresh(*c);
}

// The one place that moves a component between its states. It compares the wanted state with
// inEffect_, so calling it with nothing changed fires no hook. A component that may not wake yet
// is left untouched, and a later call tries again.
void Engine::Refresh(Component& c) {
    if (c.destroyed_) return;
    GameObject& owner = *c.owner_;
    const bool active = owner.activeInHierarchy() && !owner.dead_;
    if (!c.awoken_) {
        // An object destroyed while it wakes up (a refused duplicate) wakes no further components.
        if (!active || buildDepth_ > 0 || DestroyPendingInChain(owner)) return;
        // Set before the call, so a Refresh reached from within Awake does not wake the component
        // twice.
        c.awoken_ = true;
        c.Awake();
        if (c.destroyed_) return;
    }
    const bool should = active && c.enabled_ && !c.destroyPending_;
    if (should && !c.inEffect_) {
        c.inEffect_ = true;
        c.OnEnable();
        if (!c.started_) QueueStart(c);
    } else if (!should && c.inEffect_) {
        c.inEffect_ = false;
        c.OnDisable();
    }
    if (!active) {
        // The epoch leaves the component's running routines out of date, and the scheduler is told
        // that owners have changed.
        ++c.routineEpoch_;  // routines end with their object's deactivation
        routines_.MarkOwnersChanged();
    }
}

// Destroy marks just the object it is given, so a child learns that it is going only by climbing
// through its parents.
bool Engine::DestroyPendingInChain(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending_) return true;
    return false;
}

// Gathers every component of the subtree before any hook runs, since hooks may change the
// hierarchy being walked. Parents come before their children.
void Engine::RefreshTree(GameObject& object) {
    std::vector<Ref<Component>> components;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) components.emplace_back(c.get());
        auto& children = o->transform().children();
        // Pushed in reverse because the stack pops the last one first: for children A and B it
        // pushes B, then A, and visits A first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (auto& ref : components)
        if (Component* c = ref.get()) Refresh(*c);
}

void Engine::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Engine::RunStarts() {
    // The count is fixed up front, so a component queued by another's Start waits for the next
    // frame. With 3 queued and one added on the way, 3 are handled and 1 stays.
    const std::size_t count = startQueue_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->inEffect_ || c->started_) continue;  // re-queued when it is enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

// --- scenes --------------------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = index;
    // At least one frame, which also keeps the progress division in FinishLoads away from zero.
    op->framesTotal_ = std::max(1, config_.sceneLoadFrames);
    op->framesLeft_ = op->framesTotal_;
    if (!HasScene(index)) {
        Log::Error("scene " + std::to_string(index) + " is not in the scene list; the load is ignored");
        // The caller still gets an operation to look at, but it is not queued, so it will not
        // reach done_.
        op->failed_ = true;
    } else {
        Log::Info("loading scene " + std::to_string(index) + " (" + sceneBuilders_[index].first + ")");
        pendingLoads_.push_back(op);
    }
    return op;
}

void Engine::FinishLoads() {
    while (!pendingLoads_.empty()) {
        auto op = pendingLoads_.front();
        // Preparing takes framesTotal frames and ends at 0.9; the scene activates on the frame after.
        if (op->framesLeft_ > 0) {
            --op->framesLeft_;
            // With 3 frames in total, progress reads 0.3, 0.6 and 0.9 on successive calls, and the
            // fourth call activates the scene.
            op->progress_ = 0.9f * static_cast<float>(op->framesTotal_ - op->framesLeft_) / static_cast<float>(op->framesTotal_);
            return;  // later loads wait their turn
        }
        // Taken off the list before the builder runs, as the builder or an Awake may queue another
        // load; op keeps the operation alive.
        pendingLoads_.erase(pendingLoads_.begin());
        auto it = sceneBuilders_.find(op->sceneIndex_);
        if (it == sceneBuilders_.end()) {
            Log::Error("scene " + std::to_string(op->sceneIndex_) + " is not in the scene list");
            continue;
        }
        // Replace every loaded scene.
        std::vector<std::unique_ptr<Scene>> old;
        // Swapped out first, so hooks that run during the unload no longer find the old scenes
        // through Find or loadedScenes.
        old.swap(scenes_);
        for (auto& scene : old) UnloadScene(*scene);
        routines_.Reap();
        old.clear();
        // Added before it is built, so that activeScene() already gives the new scene to anything
        // the builder creates.
        scenes_.push_back(std::make_unique<Scene>(*this, op->sceneIndex_, it->second.first));
        {
            // The inner block closes the build before done_ is set, so whoever sees a finished
            // load finds the scene's active components awake.
            BuildScope scope(*this);
            it->second.second(*scenes_.back());
        }
        op->progress_ = 1;
        op->done_ = true;
    }
}

// Kills the objects but does not free them; that is left to the caller. The dead_ test covers a
// root that another root's hooks have already brought down.
void Engine::UnloadScene(Scene& scene) {
    auto roots = scene.RootObjects();
    for (GameObject* root : roots)
        if (!root->dead_) DestroyNow(*root);
}

Scene& Engine::activeScene() {
    if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>(*this, -1, "boot"));
    return *scenes_.back();
}

std::vector<Scene*> Engine::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The root is what moves, so a call on a child takes its whole hierarchy along.
    Transform* root = object.transform().root();
    root->gameObject().surviving_ = true;
    persistent_->Adopt(root->gameObject());
}

// --- objects -------------------------------------------------------------------------------------

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    ObjectTemplate& factory = it->second;
    return &Build(std::string(templateName), factory, parent);
}

// Awake of what is built waits for the outermost scope to close. A call on its own therefore
// returns an object whose active components are awake, while one made inside another build returns
// them still asleep.
GameObject& Engine::Build(std::string name, const std::function<void(GameObject&)>& build, Transform* parent, Scene* scene) {
    BuildScope scope(*this);
    GameObject& root = (scene ? *scene : activeScene()).CreateObject(std::move(name), parent);
    build(root);
    return root;
}

// Marks and queues only: the object stays allocated until the flush, and a second request is
// ignored.
void Engine::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

// Each scene offers one match. If that one is inactive the search moves on to the next scene, with
// the persistent one last.
GameObject* Engine::Find(std::string_view name) {
    for (auto& s : scenes_)
        if (GameObject* o = s->Find(name); o && o->activeInHierarchy()) return o;
    if (GameObject* o = persistent_->Find(name); o && o->activeInHierarchy()) return o;
    return nullptr;
}

void Engine::SendTapped(GameObject& object) {
    if (object.destroyPending_) return;
    auto& components = object.components_;
    // By index, as OnTapped may add components. The flags are read for each component in turn, so
    // one that an earlier handler disabled is passed over.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.inEffect_ && !c.destroyPending_) c.OnTapped();
    }
}

// Disables the whole subtree before any part of it hears OnDestroy, so no OnDestroy meets a
// neighbour of the subtree still in effect. Memory is not released here: objects end up dead_ and
// wait for a sweep or for their scene to go.
void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            if (c->inEffect_) {
                c->inEffect_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            // A component destroyed on its own earlier does not hear OnDestroy a second time.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            ++c->routineEpoch_;
            if (c->awoken_) c->OnDestroy();
        }
        o->dead_ = true;
    }
    // Takes the root out of its parent's children, which would otherwise point at freed memory
    // after the sweep. Its descendants die with it and need no detaching.
    root.transform().DetachFromParent();
    routines_.MarkOwnersChanged();
}

// Components that go alone are handled first, then whole objects. Each loop runs until its queue
// stays empty, because OnDisable and OnDestroy may ask for more destruction.
void Engine::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    while (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(componentDestroyQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            if (c->inEffect_) {
                c->inEffect_ = false;
                c->OnDisable();
            }
            c->destroyed_ = true;
            ++c->routineEpoch_;
            if (c->awoken_) c->OnDestroy();
        }
        // Between the hooks and the freeing: a routine's owner record points at the component's
        // epoch, so ended routines must go while that is still allocated.
        routines_.Reap();
        // A second pass, so that no component of the batch is freed until all of them have heard
        // their hooks.
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue)
            if (GameObject* o = ref.get(); o && !o->dead_) DestroyNow(*o);
    }
    routines_.Reap();
    // Frees the dead only after both queues are done and the routines reaped; until here the raw
    // pointers used above stay good.
    auto sweep = [](Scene& scene) {
        std::erase_if(scene.objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
    };
    for (auto& s : scenes_) sweep(*s);
    sweep(*persistent_);
}

}  // namespace engine
