// A real engine on a manual 60 Hz clock with one scene built by the test.
#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.h"

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

class TestEngine {
public:
    explicit TestEngine(std::function<void(engine::Scene&)> build = nullptr, engine::EngineConfig config = {})
        : engine(std::make_unique<engine::Engine>(config)) {
        engine->RegisterScene(0, "test", [build](engine::Scene& s) {
            if (build) build(s);
        });
    }

    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }

    void Boot() { engine->Boot(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    // Steps until the predicate holds; returns the number of frames it took, or -1 after `limit`.
    int FramesUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            engine->Step(kFrame);
        }
        return done() ? limit : -1;
    }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
