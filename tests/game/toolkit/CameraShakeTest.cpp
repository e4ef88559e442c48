/*
 * Checks that a shake moves a camera object around its resting place and puts it back exactly, and
 * that a second component adds a depth flag to a camera. ShakeScene places the camera at (1, 2,
 * -10) and runs one frame, so the tests measure offsets from that known position. The shaker sits
 * on an object of its own, which lets a test switch it off without touching the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/toolkit/CameraShake.h"
#include "game/toolkit/FixMobileDepth.h"
#include "support/TestEngine.h"

using engine::Vector3;
using testing_support::TestEngine;

namespace {

struct ShakeScene {
    engine::Ref<game::CameraShake> shake;
    engine::Ref<engine::GameObject> cam;
    TestEngine t;

    ShakeScene()
        : t([this](engine::Scene& s) {
              cam = &s.CreateObject("camera");
              cam->transform().SetLocalPosition({1, 2, -10});
              shake = &s.CreateObject("shaker").AddComponent<game::CameraShake>();
              shake->cam = cam;
          }) {
        t.Boot();
        t.Frames(1);
    }
    // Local position, the same space in which the setup placed the camera.
    Vector3 at() const { return cam->transform().localPosition(); }
};

TEST(CameraShake, ZeroArgumentsShakeForTheDefaultTimeWithinTheDefaultStrength) {
    ShakeScene s;
    EXPECT_EQ(game::CameraShake::Instance.get(), s.shake.get());
    // Zero for either argument selects the component's default, here 0.15 s and 0.4 units.
    s.shake->ShakeCamera(0, 0);
    int shakenFrames = 0;
    for (int frame = 0; frame < 20; ++frame) {
        // Read before the frame is stepped, so the first pass sees the offset applied by the call
        // itself.
        const Vector3 offset = s.at() - Vector3{1, 2, -10};
        EXPECT_LE(std::fabs(offset.x), 0.4f);
        EXPECT_LE(std::fabs(offset.y), 0.4f);
        EXPECT_EQ(offset.z, 0);
        if (offset != Vector3{}) ++shakenFrames;
        s.t.Frames(1);
    }
    // 0.15 s at 60 Hz: nine frames of shaking, from the call itself on.
    EXPECT_EQ(shakenFrames, 9);
    EXPECT_EQ(s.at(), Vector3(1, 2, -10));
}

TEST(CameraShake, AShakeDuringAnotherStillLeavesTheCameraWhereItStood) {
    ShakeScene s;
    s.shake->ShakeCamera(0.5f, 1);
    s.t.Frames(3);
    // The camera is displaced at this moment. The new shake has to keep the original resting
    // place; taking the current position as its base would leave the camera off its mark for good.
    s.shake->ShakeCamera(0.1f, 1);
    s.t.Frames(30);
    EXPECT_EQ(s.at(), Vector3(1, 2, -10));
    s.shake->ShakeCamera(0.5f, 1);
    s.t.Frames(2);
    // No frame is stepped before the check, so the position must be restored while the object is
    // being deactivated.
    s.shake->gameObject().SetActive(false);
    EXPECT_EQ(s.at(), Vector3(1, 2, -10)) << "cut short by its object going inactive";
    s.shake->gameObject().SetActive(true);
    s.shake->ShakeCamera(0.5f, 1);
    s.t.Frames(2);
    s.shake->SetEnabled(false);
    s.t.Frames(40);
    EXPECT_EQ(s.at(), Vector3(1, 2, -10)) << "cut short by disabling the component";
}

TEST(FixMobileDepth, AddsTheDepthFlagAndKeepsTheOthers) {
    engine::Ref<engine::Camera> camera;
    TestEngine t([&](engine::Scene& s) {
        auto& o = s.CreateObject("camera");
        camera = &o.AddComponent<engine::Camera>();
        // A flag other than Depth is set beforehand, so overwriting the mode instead of adding to
        // it would be noticed.
        camera->depthTextureMode = engine::DepthTextureMode::MotionVectors;
        o.AddComponent<game::FixMobileDepth>();
    });
    t.Boot();
    EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::MotionVectors | engine::DepthTextureMode::Depth);
    EXPECT_TRUE(engine::HasFlag(camera->depthTextureMode, engine::DepthTextureMode::Depth));
    EXPECT_FALSE(engine::HasFlag(camera->depthTextureMode, engine::DepthTextureMode::DepthNormals));
}

}  // namespace
