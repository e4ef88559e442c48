#include "engine/Engine.h"

#include <algorithm>

#include "engine/TapDispatch.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScreenLayout.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : config_(config),
      routines_(clock_),
      random_(config.randomSeed),
      prefs_(std::make_unique<PlayerPrefs>(std::make_unique<MemoryPrefsBackend>())),
      audio_(std::make_unique<SilentAudioDevice>()),
      analytics_(MakeRecordingAnalytics(std::make_shared<AnalyticsCallLog>())) {
    persistent_ = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
}

Engine::~Engine() {
    for (auto& scene : scenes_) scene->DestroyAll();
    persistent_->DestroyAll();
    routines_.Reap();
    scenes_.clear();
    persistent_.reset();
}

// --- set-up ------------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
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
    for (auto& hook : beforeFirstScene_) hook(*this);
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = 0;
    op->framesLeft_ = 0;
    pendingLoads_.push_back(op);
    FinishLoads();
    FlushDestroyed();
    FitScreenCanvases();
}

// --- the frame -----------------------------------------------------------------------------------

template <class F>
void Engine::ForEachLiveComponent(uint8_t hook, F&& f) {
    // By index: hooks may add objects and components, which are first called next time. A frame
    // hook (`hook` not 0) is called only where it may do something: an empty one does nothing.
    auto visit = [&](Scene& scene) {
        auto& objects = scene.objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject& o = *objects[i];
            if ((hook && !(o.liveHooks() & hook)) || o.destroyPending() || !o.activeInHierarchy()) continue;
            auto& components = o.components();
            for (std::size_t j = 0; j < components.size(); ++j)
                if (!(components[j]->emptyHooks() & hook)) f(*components[j]);
        }
    };
    for (std::size_t s = 0; s < scenes_.size(); ++s) visit(*scenes_[s]);
    visit(*persistent_);
}

void Engine::Step(float realSeconds) {
    clock_.BeginFrame(realSeconds);
    // 1. A scene load that is ready replaces the loaded scenes.
    FinishLoads();
    // The screen canvases fit the screen (also one the front-end has just resized), so what the
    // load built stands at the edges before it starts.
    FitScreenCanvases();
    // 2. First-active hooks.
    RunStarts();
    // 3. Fixed steps for the scaled time that passed: physics-step hooks, then the 3D world steps
    // and reports its trigger contacts.
    while (clock_.ConsumeFixedStep()) {
        ForEachLiveComponent(Component::kFixedUpdateHook, [](Component& c) { c.RunFixedUpdate(); });
        if (physics_) physics_->Step(clock_.fixedDeltaTime());
    }
    // 4. Input: taps to UI buttons, then to the topmost 2D collider; keys are readable from here on.
    input_.BeginFrame();
    DispatchTaps(*this);
    // 5. Per-frame hooks.
    ForEachLiveComponent(Component::kUpdateHook, [](Component& c) { c.RunUpdate(); });
    // 6. Routines whose wait is over, in the order they were started.
    routines_.Step();
    // 7. Late-frame hooks.
    ForEachLiveComponent(Component::kLateUpdateHook, [](Component& c) { c.RunLateUpdate(); });
    // 8. Deferred destruction.
    FlushDestroyed();
    // The audio device moves its playback on by the frame's real time (sources that finished
    // stop, so the frame's hooks see them as playing until the next frame).
    audio_->Tick(realSeconds);
    // 9. The front-end draws after this returns.
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachLiveComponent(0, [paused](Component& c) { c.RunApplicationPause(paused); });
    if (paused) {
        prefs_->Save();
        FlushAnalytics();
    }
}

void Engine::Quit() {
    ForEachLiveComponent(0, [](Component& c) { c.RunApplicationQuit(); });
    prefs_->Save();
    FlushAnalytics();
}

// --- component lifecycle -------------------------------------------------------------------------

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> woken;
    woken.swap(pendingAwake_);
    for (auto& ref : woken)
        if (Component* c = ref.get()) c->Refresh();
}

void Engine::RunStarts() {
    // Components queued by these Starts wait for the next frame.
    const std::size_t count = startQueue_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = startQueue_[i].get()) c->RunStart();
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

// --- scenes --------------------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = index;
    op->framesTotal_ = std::max(1, config_.sceneLoadFrames);
    op->framesLeft_ = op->framesTotal_;
    if (!HasScene(index)) {
        Log::Error("scene " + std::to_string(index) + " is not in the scene list; the load is ignored");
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
            op->progress_ = 0.9f * static_cast<float>(op->framesTotal_ - op->framesLeft_) / static_cast<float>(op->framesTotal_);
            return;  // later loads wait their turn
        }
        pendingLoads_.erase(pendingLoads_.begin());
        auto it = sceneBuilders_.find(op->sceneIndex_);
        if (it == sceneBuilders_.end()) {
            Log::Error("scene " + std::to_string(op->sceneIndex_) + " is not in the scene list");
            continue;
        }
        // Replace every loaded scene.
        std::vector<std::unique_ptr<Scene>> old;
        old.swap(scenes_);
        for (auto& scene : old) scene->DestroyAll();
        routines_.Reap();
        old.clear();
        scenes_.push_back(std::make_unique<Scene>(*this, op->sceneIndex_, it->second.first));
        {
            BuildScope scope(*this);
            it->second.second(*scenes_.back());
        }
        op->progress_ = 1;
        op->done_ = true;
        layoutDue_ = true;
    }
}

void Engine::FitScreenCanvases() {
    // Walking every object each frame would cost a headless run a sixth of its time; the UI that
    // needs laying out comes with loads (and the persistent UI with the first one).
    if (!layoutDue_ && screen_ == laidOutFor_) return;
    LayOutScreenCanvases(*this);
    layoutDue_ = false;
    laidOutFor_ = screen_;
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

void* Engine::FindService(const void* key) {
    if (key == &ServiceKey<Input>::id) return &input_;
    if (key == &ServiceKey<AudioDevice>::id) return audio_.get();
    if (key == &ServiceKey<PlayerPrefs>::id) return prefs_.get();
    if (key == &ServiceKey<Random>::id) return &random_;
    if (key == &ServiceKey<PhysicsWorld>::id) return physicsWorld();
    return nullptr;
}

PhysicsWorld* Engine::physicsWorld() {
    if (!physicsAsked_) {
        physicsAsked_ = true;
        physics_ = CreatePhysicsWorld();
    }
    return physics_.get();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root()->gameObject();
    root.MarkSurviving();
    persistent_->Adopt(root);
}

// --- objects -------------------------------------------------------------------------------------

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    ObjectTemplate& factory = it->second;
    return &Build(std::string(templateName), factory, parent);
}

GameObject& Engine::Build(std::string name, const std::function<void(GameObject&)>& build, Transform* parent, Scene* scene) {
    BuildScope scope(*this);
    GameObject& root = (scene ? *scene : activeScene()).CreateObject(std::move(name), parent);
    build(root);
    return root;
}

void Engine::Destroy(GameObject& object) { object.RequestDestroy(); }

void Engine::Destroy(Component& component) { component.RequestDestroy(); }

GameObject* Engine::Find(std::string_view name) {
    for (auto& s : scenes_)
        if (GameObject* o = s->Find(name); o && o->activeInHierarchy()) return o;
    if (GameObject* o = persistent_->Find(name); o && o->activeInHierarchy()) return o;
    return nullptr;
}

void Engine::SendTapped(GameObject& object) {
    if (object.destroyPending()) return;
    auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->RunTapped();
}

void Engine::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    while (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(componentDestroyQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c || c->destroyed()) continue;
            c->DisableForDestroy();
            c->FinishDestroy();
        }
        routines_.Reap();
        for (auto& ref : queue)
            if (Component* c = ref.get()) c->gameObject().DropDestroyedComponents();
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue)
            if (GameObject* o = ref.get(); o && !o->dead()) o->DestroyNow();
    }
    routines_.Reap();
    for (auto& s : scenes_) s->DropDead();
    persistent_->DropDead();
}

}  // namespace engine
