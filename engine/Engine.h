// The engine context: the clock, scenes, routines, templates, input, audio, preferences and the
// frame loop with its queues. One per running game (tests make as many as they like, one after
// another). It sits above every other folder of the engine; the object model below reaches it
// only through the ObjectHost interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsClients.h"
#include "engine/base/Clock.h"
#include "engine/base/Platform.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class AudioDevice;
class PhysicsWorld;
class PlayerPrefs;

// A running scene load. Progress climbs to 0.9 while the scene is prepared (sceneLoadFrames frames),
// stays there for the frame before activation, and becomes 1 when the new scene has replaced the
// loaded ones, which is also when isDone turns true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The scene index is not in the scene list: the load never completes.
    bool failed() const { return failed_; }
    int sceneIndex() const { return sceneIndex_; }

private:
    friend class Engine;
    int sceneIndex_ = 0;
    int framesLeft_ = 0;
    int framesTotal_ = 1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

struct EngineConfig {
    // Frames a scene load takes before the new scene activates (the load bar's resolution).
    int sceneLoadFrames = 6;
    uint64_t randomSeed = 0x5eed;
};

class Engine final : public ObjectHost {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- set-up by the front-end ---------------------------------------------------------------
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    void RegisterTemplate(std::string name, ObjectTemplate factory);
    // Runs once, after the game's code is set up and before the first scene loads.
    void AddBeforeFirstSceneHook(std::function<void(Engine&)> hook);
    void SetPrefs(std::unique_ptr<PlayerPrefs> prefs);
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);
    void SetAnalytics(AnalyticsClients clients);

    // Runs the before-first-scene hooks and loads scene 0 at once.
    void Boot();
    // One frame of `realSeconds`; the frame order is spelled out in the definition.
    void Step(float realSeconds);
    // The application was paused (true) or resumed; the store is saved and analytics flushed on pause.
    void SetApplicationPaused(bool paused);
    // Tells the components (their quit hook), saves the store and flushes analytics; the front-end
    // calls it when the game quits.
    void Quit();

    // --- services ---------------------------------------------------------------------------------
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    PlayerPrefs& prefs() { return *prefs_; }
    AudioDevice& audio() { return *audio_; }
    AnalyticsClients& analytics() { return analytics_; }
    DeviceInfo& device() { return device_; }
    ScreenInfo& screen() override { return screen_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // --- scenes ---------------------------------------------------------------------------------
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    bool HasScene(int index) const { return sceneBuilders_.count(index) > 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneBuilders_.size()); }
    // The scene loaded last. Before the first load there is none, and asking creates an empty
    // one (index -1, "boot"), so that objects made before Boot have a home.
    Scene& activeScene() override;
    Scene& persistentScene() override { return *persistent_; }
    // Loaded scenes, the persistent one last.
    std::vector<Scene*> loadedScenes() override;
    void DontDestroyOnLoad(GameObject& object);
    bool loading() const { return !pendingLoads_.empty(); }

    // --- objects --------------------------------------------------------------------------------
    // A fresh copy of the named template in the active scene (or below `parent`); nullptr when no
    // template has that name.
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    bool HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }
    // Builds an object graph with `build`, then wakes it up (Awake, OnEnable) as one unit.
    GameObject& Build(std::string name, const std::function<void(GameObject&)>& build, Transform* parent = nullptr,
                      Scene* scene = nullptr);
    // Deferred to the end of the frame (step 8), or the end of Boot.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    GameObject* Find(std::string_view name);
    // Services by type (Find<PhysicsWorld>()), beside objects by name.
    using ObjectHost::Find;
    // A tap landed on the object's collider: every component in effect on it hears of it.
    void SendTapped(GameObject& object);

    template <class T>
    T* FindObjectOfType() {
        for (Scene* s : loadedScenes())
            for (const auto& o : s->objects())
                if (o->activeInHierarchy())
                    if (T* t = o->GetComponent<T>(); t && !t->destroyPending()) return t;
        return nullptr;
    }

    // While building, Awake waits until the whole graph stands, as designer data is set by then.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- ObjectHost: what the object model asks of its context -----------------------------
    Engine& context() override { return *this; }
    const Clock& clock() const override { return clock_; }
    RoutineScheduler& routines() override { return routines_; }
    bool building() const override { return buildDepth_ > 0; }
    void QueueAwake(Component& component) override { pendingAwake_.emplace_back(&component); }
    void QueueStart(Component& component) override { startQueue_.emplace_back(&component); }
    void QueueDestroy(GameObject& object) override { destroyQueue_.emplace_back(&object); }
    void QueueDestroy(Component& component) override { componentDestroyQueue_.emplace_back(&component); }
    void* FindService(const void* key) override;

private:
    void EndBuild();
    void FlushAnalytics();
    void RunStarts();
    void FinishLoads();
    // Lays the screen canvases out after a load and when the front-end has changed the screen.
    void FitScreenCanvases();
    void FlushDestroyed();
    // Made the first time something asks for it (a scene with 3D bodies); null where the build has none.
    PhysicsWorld* physicsWorld();
    // Every component of the active objects, in scene and object order; for a frame hook (a
    // Component::FrameHook bit) only those whose hook is not known to be empty.
    template <class F>
    void ForEachLiveComponent(uint8_t hook, F&& f);

    EngineConfig config_;
    Clock clock_;
    RoutineScheduler routines_;
    Random random_;
    Input input_;
    DeviceInfo device_;
    ScreenInfo screen_;
    ScreenInfo laidOutFor_;
    bool layoutDue_ = true;
    int targetFrameRate_ = -1;
    std::unique_ptr<PlayerPrefs> prefs_;
    std::unique_ptr<AudioDevice> audio_;
    AnalyticsClients analytics_;
    std::unique_ptr<PhysicsWorld> physics_;
    bool physicsAsked_ = false;

    std::map<int, std::pair<std::string, SceneBuilder>> sceneBuilders_;
    std::map<std::string, ObjectTemplate, std::less<>> templates_;
    std::vector<std::function<void(Engine&)>> beforeFirstScene_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, the active one last
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;

    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool booted_ = false;
};

}  // namespace engine
