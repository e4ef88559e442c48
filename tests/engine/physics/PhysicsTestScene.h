// A booted engine whose fixed step is one 60 Hz frame, so each Frames(1) is one physics step, and
// small builders of bodies and colliders placed in its scene.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace testing_support {

class PhysicsTestScene {
public:
    PhysicsTestScene() {
        test.Boot();
        test->clock().SetFixedDeltaTime(kFrame);
    }

    engine::Engine& engine() { return *test.engine; }
    engine::Scene& scene() { return test->activeScene(); }
    void Steps(int n) { test.Frames(n); }

    engine::GameObject& Object(const std::string& name, engine::Vector3 position) {
        engine::GameObject& o = scene().CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    engine::Rigidbody& Ball(engine::Vector3 position, float radius = 0.5f, const std::string& name = "ball") {
        engine::GameObject& o = Object(name, position);
        o.AddComponent<engine::SphereCollider>().radius = radius;
        return o.AddComponent<engine::Rigidbody>();
    }
    engine::BoxCollider& Box(engine::Vector3 position, engine::Vector3 size, const std::string& name = "box") {
        engine::GameObject& o = Object(name, position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }
    // A static floor whose top face is at y = 0.
    engine::BoxCollider& Floor() { return Box({0, -0.5f, 0}, {40, 1, 40}, "floor"); }

    TestEngine test;
};

}  // namespace testing_support
