/*
 * Tests the conversion between screen pixels and world units for an orthographic camera, and the
 * choice of the main camera. Each test boots an engine with an empty scene and adds its own
 * cameras. The expected values start from a 1080 x 1920 screen with y pointing up, and follow the
 * engine's screen when a test replaces it.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace engine {
namespace {

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
    }
    Camera& MakeCamera(const char* tag = "Untagged") {
        GameObject& o = engine.activeScene().CreateObject("camera");
        o.SetTag(tag);
        return o.AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(CameraTest, ScreenCentreIsTheCameraPosition) {
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({3, -2, -10});
    // The z of a screen point is its distance in front of the camera, so 10 from a camera at z -10
    // lands on z 0.
    EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint({540, 960, 10}), {3, -2, 0}));
    EXPECT_TRUE(ApproxEqual(camera.WorldToScreenPoint({3, -2, 0}), {540, 960, 10}));
}

TEST_F(CameraTest, ViewSpansTwiceTheSizeInHeightAndFollowsTheAspectInWidth) {
    Camera& camera = MakeCamera();
    camera.orthographicSize = 8;
    // 1920 px over 16 units: 120 px a unit, so the 1080 px width shows 9 units.
    EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint({0, 0, 0}), {-4.5f, -8, 0}));
    EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint({1080, 1920, 0}), {4.5f, 8, 0}));
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    // 1080 px over 16 units is 67.5 px a unit, so 1920 px show 256/9 units, half of them on each
    // side.
    EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint({1920, 1080, 0}), {128.0f / 9, 8, 0}, 1e-3f));
    // A 20:9 screen keeps the frame's scale and shows more world above and below it.
    engine.screen() = ScreenInfo::Fitted(9.0f / 20);
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 120);
    EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint({1080, 2400, 0}), {4.5f, 10, 0}, 1e-3f));
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({1.5f, 4, -10});
    camera.orthographicSize = 6.5f;
    // The last point is far below the view, so the mapping must not clamp to the screen.
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 4, 0}, {-7.25f, 11, 2}, {20, -30, -3}};
    for (const Vector3& world : points) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
        const Vector3 screen = camera.WorldToScreenPoint(world);
        EXPECT_FLOAT_EQ(screen.z, world.z + 10);
        EXPECT_TRUE(ApproxEqual(camera.ScreenToWorldPoint(screen), world, 1e-3f));
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsInactiveOnes) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera& plain = MakeCamera();
    EXPECT_EQ(Camera::main(engine), &plain);
    // Made second, so the tag has to outweigh creation order.
    Camera& tagged = MakeCamera("MainCamera");
    EXPECT_EQ(Camera::main(engine), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(engine), &plain);
    plain.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
}  // namespace engine
