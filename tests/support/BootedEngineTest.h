// A booted engine with one empty scene, for tests of single engine components: Object() makes a
// fresh object in it, optionally below a parent.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace testing_support {

class BootedEngineTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "test", [](engine::Scene&) {});
        engine.Boot();
    }
    engine::GameObject& Object(engine::GameObject* parent = nullptr) {
        return engine.activeScene().CreateObject("o", parent ? &parent->transform() : nullptr);
    }
    engine::Engine engine;
};

}  // namespace testing_support
