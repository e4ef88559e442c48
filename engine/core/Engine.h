// The engine context: the clock, scenes, routines, templates, input, audio, preferences and the
// frame loop. One per running game (tests make as many as they like, one after another).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsClients.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class AudioDevice;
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

// Builds one scene's objects. Registered per scene index.
using SceneBuilder = std::function<void(Scene&)>;
// Builds a named object template below the root object that Instantiate makes for it.
using ObjectTemplate = std::function<void(GameObject& root)>;

struct DeviceInfo {
    int systemMemorySize = 4096;  // megabytes
};

struct ScreenInfo {
    float width = 1080, height = 1920;           // reference resolution in pixels
    float safeX = 0, safeY = 0, safeWidth = 1080, safeHeight = 1920;  // safe area within it
};

struct EngineConfig {
    // Frames a scene load takes before the new scene activates (the load bar's resolution).
    int sceneLoadFrames = 6;
    uint64_t randomSeed = 0x5eed;
};

class Engine {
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
    // Saves the store and flushes analytics; the front-end calls it when the game quits.
    void Quit();

    // --- services ---------------------------------------------------------------------------------
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    PlayerPrefs& prefs() { return *prefs_; }
    AudioDevice& audio() { return *audio_; }
    AnalyticsClients& analytics() { return analytics_; }
    DeviceInfo& device() { return device_; }
    ScreenInfo& screen() { return screen_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // --- scenes ---------------------------------------------------------------------------------
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    bool HasScene(int index) const { return sceneBuilders_.count(index) > 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneBuilders_.size()); }
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    // Loaded scenes, the persistent one last.
    std::vector<Scene*> loadedScenes();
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
    // A tap landed on the object's collider: every component in effect on it hears of it.
    void SendTapped(GameObject& object);

    template <class T>
    T* FindObjectOfType() {
        for (Scene* s : loadedScenes())
            for (const auto& o : s->objects())
                if (o->activeInHierarchy())
                    if (T* t = o->GetComponent<T>(); t && !t->destroyPending_) return t;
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

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void EndBuild();
    void FlushAnalytics();
    void ComponentAttached(Component& component);
    // Brings one component's hooks in line with its object's active state.
    void Refresh(Component& component);
    void RefreshTree(GameObject& object);
    static bool DestroyPendingInChain(const GameObject& object);
    void QueueStart(Component& component);
    void RunStarts();
    void FinishLoads();
    void UnloadScene(Scene& scene);
    void DestroyNow(GameObject& object);
    void FlushDestroyed();
    void ForEachComponent(void (*hook)(Component&));

    EngineConfig config_;
    Clock clock_;
    RoutineScheduler routines_;
    Random random_;
    Input input_;
    DeviceInfo device_;
    ScreenInfo screen_;
    int targetFrameRate_ = -1;
    std::unique_ptr<PlayerPrefs> prefs_;
    std::unique_ptr<AudioDevice> audio_;
    AnalyticsClients analytics_;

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
