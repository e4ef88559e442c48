/*
 * Runs small scenes frame by frame and checks what the camera brain writes to the render camera.
 * Tests change priorities, enable or destroy virtual cameras, or fire impulses, then advance the
 * engine; nothing they change shows until a frame has run. The brain picks the live virtual
 * camera, blends from the view shown to the new one and adds the impulse offset on top. Sixty
 * frames make a second, so with the usual one-second blend the frame count gives the progress.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

using engine::CameraBlendStyle;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// A render camera with its brain and two virtual cameras that differ in place and size; A starts
// live by priority.
struct BrainScene {
    engine::Ref<engine::Camera> render;
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::VirtualCamera> a;
    engine::Ref<engine::VirtualCamera> b;
    // Declared last, so the references its setup fills are constructed before it and outlive it.
    TestEngine t;

    // The setup captures `this` and writes the members, so a BrainScene must stay where it was
    // built; don't copy or move it.
    explicit BrainScene(engine::CameraBlendDefinition blend = {CameraBlendStyle::Linear, 1})
        : t([this, blend](engine::Scene& s) {
              auto& cameraObject = s.CreateObject("render camera");
              render = &cameraObject.AddComponent<engine::Camera>();
              brain = &cameraObject.AddComponent<engine::CameraBrain>();
              brain->defaultBlend = blend;
              // The two differ by 8, 4 and 4 in x, y and size, so a linear blend half way shows
              // (4, 2, -10) and size 7.
              a = MakeVirtual(s, "a", {0, 0, -10}, 5, 10);
              b = MakeVirtual(s, "b", {8, 4, -10}, 9, 5);
          }) {
        t.Boot();
    }

    static engine::VirtualCamera* MakeVirtual(engine::Scene& s, const char* name, Vector3 at, float size, int priority) {
        auto& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        auto& vcam = o.AddComponent<engine::VirtualCamera>();
        vcam.lens.orthographicSize = size;
        vcam.priority = priority;
        return &vcam;
    }

    // Reads the render camera's own transform, so any shake is included, unlike the brain's
    // shownView().
    Vector3 shownPosition() const { return render->transform().position(); }
};

TEST(CameraBrain, ShowsTheHighestPriorityAtOnceWhenItFirstShowsAnything) {
    BrainScene scene;
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.a.get());
    EXPECT_FALSE(scene.brain->IsBlending()) << "nothing was shown before, so nothing to blend from";
    EXPECT_EQ(scene.shownPosition(), Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(scene.render->orthographicSize, 5);
}

struct MidwayCase {
    const char* name;
    CameraBlendStyle style;
    // The style's curve value at t = 0.5: 0.5 squared is 0.25 for EaseIn, and 1 - 0.5 cubed is
    // 0.875 for HardOut.
    float weightAtHalf;
};

class BrainBlend : public testing::TestWithParam<MidwayCase> {};

// The blend is written to the render camera frame by frame along the style's curve and ends
// exactly on the new camera after the blend time.
TEST_P(BrainBlend, WritesTheRenderCameraMidwayAndEndsExactlyOnTheNewCamera) {
    BrainScene scene({GetParam().style, 1});
    // A turn about z gives the blend a rotation to carry as well as a place and a size.
    scene.b->transform().SetRotation(engine::Quaternion::Euler(0, 0, 40));
    // A must be on screen first; a first camera is shown at once, without a blend.
    scene.t.Frames(1);
    scene.b->priority = 20;
    scene.t.Frames(1);  // the change is seen: the blend starts on the old view
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.b.get());
    EXPECT_TRUE(scene.brain->IsBlending());
    EXPECT_EQ(scene.shownPosition(), Vector3(0, 0, -10));
    scene.t.Frames(30);  // half of the second
    // With EaseIn, w = 0.25 puts the camera at (2, 1, -10) with size 6, turned by about 10
    // degrees.
    const float w = GetParam().weightAtHalf;
    EXPECT_TRUE(engine::ApproxEqual(scene.shownPosition(), Vector3(8 * w, 4 * w, -10)))
        << scene.shownPosition().x << ", " << scene.shownPosition().y;
    EXPECT_NEAR(scene.render->orthographicSize, 5 + 4 * w, 1e-4);
    EXPECT_NEAR(scene.render->transform().eulerAngles().z, 40 * w, 0.5f);
    // The frame that saw the change was progress 0, so this is frame 59 of 60.
    scene.t.Frames(29);
    EXPECT_TRUE(scene.brain->IsBlending()) << "one frame before the end";
    scene.t.Frames(1);
    EXPECT_FALSE(scene.brain->IsBlending());
    // Compared exactly: the last frame must show the new camera itself, without an interpolation
    // remainder.
    EXPECT_EQ(scene.shownPosition(), Vector3(8, 4, -10));
    EXPECT_EQ(scene.render->orthographicSize, 9);
    EXPECT_EQ(scene.render->transform().rotation(), scene.b->transform().rotation());
}

INSTANTIATE_TEST_SUITE_P(Styles, BrainBlend,
                         testing::Values(MidwayCase{"Linear", CameraBlendStyle::Linear, 0.5f},
                                         MidwayCase{"EaseIn", CameraBlendStyle::EaseIn, 0.25f},
                                         MidwayCase{"HardOut", CameraBlendStyle::HardOut, 0.875f}),
                         [](const testing::TestParamInfo<MidwayCase>& info) { return std::string(info.param.name); });

TEST(CameraBrain, CutAndZeroTimeTakeTheNewCameraInTheFrameItChanges) {
    // The cut has a time of 2 to show that its time is ignored; the linear blend has none, so
    // progress can't be worked out by dividing by it.
    for (engine::CameraBlendDefinition blend : {engine::CameraBlendDefinition{CameraBlendStyle::Cut, 2},
                                                 engine::CameraBlendDefinition{CameraBlendStyle::Linear, 0}}) {
        BrainScene scene(blend);
        // Without this frame B would be the first camera shown and would appear at once whatever
        // the blend.
        scene.t.Frames(1);
        scene.b->priority = 20;
        scene.t.Frames(1);
        EXPECT_FALSE(scene.brain->IsBlending());
        EXPECT_EQ(scene.shownPosition(), Vector3(8, 4, -10));
    }
}

TEST(CameraBrain, ABlendBegunMidBlendStartsFromTheViewShown) {
    BrainScene scene;
    scene.t.Frames(1);
    scene.b->priority = 20;
    // One frame sees the change and thirty more make half of the blend.
    scene.t.Frames(31);  // half way to B
    const Vector3 midway = scene.shownPosition();
    ASSERT_TRUE(engine::ApproxEqual(midway, Vector3(4, 2, -10)));
    // Above B's 20, so A wins again while the first blend is still running.
    scene.a->priority = 30;  // back to A before B was reached
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.a.get());
    EXPECT_EQ(scene.shownPosition(), midway) << "no jump: the new blend leaves from what was on screen";
    scene.t.Frames(30);
    // The new blend runs from (4, 2) to (0, 0) over a full second of its own, so half way is (2,
    // 1).
    EXPECT_TRUE(engine::ApproxEqual(scene.shownPosition(), Vector3(2, 1, -10))) << "half way from the midpoint to A";
    scene.t.Frames(30);
    EXPECT_EQ(scene.shownPosition(), Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(scene.render->orthographicSize, 5);
}

TEST(CameraBrain, EqualPrioritiesGoToTheCameraEnabledLast) {
    BrainScene scene;
    scene.b->priority = 10;  // ties with A; B was enabled after A
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.b.get());
    // Going off and on again makes A the camera enabled last, which turns the tie its way although
    // its priority is unchanged.
    scene.a->SetEnabled(false);
    scene.a->SetEnabled(true);
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.a.get());
}

TEST(CameraBrain, DisabledAndDestroyedCamerasAreNotShown) {
    BrainScene scene;
    scene.t.Frames(1);
    scene.a->SetEnabled(false);
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.b.get());
    // Lets the blend to B finish, so the next one leaves from B itself.
    scene.t.Frames(60);
    // A's priority of 10 beats B's 5 as soon as it is enabled.
    scene.a->SetEnabled(true);
    scene.t.Frames(1);
    ASSERT_EQ(scene.brain->ActiveVirtualCamera(), scene.a.get());
    // The live camera and the one the blend leaves from both go: the blend goes on from where it
    // was, and the last view stays once nothing is left.
    scene.t.Frames(10);
    // B is what the running blend leaves from; the blend has to do without it and keep its
    // progress.
    scene.t->Destroy(scene.b->gameObject());
    scene.t.Frames(5);
    EXPECT_TRUE(scene.brain->IsBlending());
    scene.t->Destroy(scene.a->gameObject());
    scene.t.Frames(1);
    // Read after the frame that followed the loss of A and compared one frame later, so a view
    // that drifts or resets would show.
    const Vector3 last = scene.shownPosition();
    scene.t.Frames(1);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), nullptr);
    EXPECT_FALSE(scene.brain->IsBlending());
    EXPECT_EQ(scene.shownPosition(), last);
}

TEST(VirtualCamera, FollowsWithItsOffsetAndFacesItsTargetUntilTheyGo) {
    engine::Ref<engine::VirtualCamera> vcam;
    engine::Ref<engine::GameObject> hero;
    engine::Ref<engine::GameObject> beacon;
    TestEngine t([&](engine::Scene& s) {
        hero = &s.CreateObject("hero");
        beacon = &s.CreateObject("beacon");
        beacon->transform().SetPosition({0, 0, 50});
        vcam = &s.CreateObject("vcam").AddComponent<engine::VirtualCamera>();
        vcam->follow = hero;
        vcam->lookAt = beacon;
        vcam->followOffset = {0, 3, -10};
    });
    t.Boot();
    // Moved after boot, so the camera has to follow during the frame: (5, 0, 0) + (0, 3, -10) =
    // (5, 3, -10).
    hero->transform().SetPosition({5, 0, 0});
    t.Frames(1);
    EXPECT_EQ(vcam->transform().position(), Vector3(5, 3, -10));
    // Measured from the place the camera has just moved to. Aiming before following would give
    // another direction.
    const Vector3 toBeacon = (Vector3{0, 0, 50} - Vector3{5, 3, -10}).Normalized();
    EXPECT_TRUE(engine::ApproxEqual(vcam->transform().forward(), toBeacon));
    t->Destroy(*hero);
    t->Destroy(*beacon);
    t.Frames(2);
    // The references turn empty when their objects are destroyed, which tells the camera to stop
    // following and facing.
    EXPECT_FALSE(vcam->follow);
    EXPECT_FALSE(vcam->lookAt);
    EXPECT_EQ(vcam->transform().position(), Vector3(5, 3, -10)) << "it stays where it was";
}

TEST(CameraBrain, ShowsTheFollowedPlaceOfThisFrameWhateverTheHookOrder) {
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::VirtualCamera> vcam;
    engine::Ref<engine::GameObject> hero;
    TestEngine t([&](engine::Scene& s) {
        // The brain's object comes first, so its late hook runs before the camera's own.
        auto& cameraObject = s.CreateObject("render camera");
        cameraObject.AddComponent<engine::Camera>();
        brain = &cameraObject.AddComponent<engine::CameraBrain>();
        hero = &s.CreateObject("hero");
        vcam = &s.CreateObject("vcam").AddComponent<engine::VirtualCamera>();
        vcam->follow = hero;
    });
    t.Boot();
    // Settles the camera on the hero at the origin. A brain that lagged a frame behind would then
    // still show (0, 0, -10) after the move.
    t.Frames(1);
    hero->transform().SetPosition({2, 1, 0});
    t.Frames(1);
    // The offset was left at its default, which keeps the camera 10 behind the hero.
    EXPECT_EQ(brain->outputCamera()->transform().position(), Vector3(2, 1, -10));
}

// --- impulses -------------------------------------------------------------------------------------

TEST(ImpulseSource, DecaysWithinItsAmplitudeAndEndsAfterItsDuration) {
    BrainScene scene;
    engine::Ref<engine::ImpulseSource> source = &scene.t->activeScene().CreateObject("boom").AddComponent<engine::ImpulseSource>();
    source->duration = 0.5f;
    source->frequency = 12;
    // Puts A's view on screen before the shake, so each offset below is measured from (0, 0, -10).
    scene.t.Frames(1);
    source->GenerateImpulse(2);
    const double start = scene.t->clock().time();
    float largest = 0;
    // Thirty frames are exactly the duration of 0.5 s, so the impulse is spent in the last one.
    for (int frame = 0; frame < 30; ++frame) {
        scene.t.Frames(1);
        const Vector3 offset = scene.shownPosition() - Vector3(0, 0, -10);
        const float age = static_cast<float>(scene.t->clock().time() - start);
        // The strength of 2 times the decay at this age limits each axis by itself; the small
        // extra covers float rounding.
        const float bound = 2 * engine::ImpulseSource::Decay(age / 0.5f) + 1e-5f;
        EXPECT_LE(std::fabs(offset.x), bound) << "frame " << frame;
        EXPECT_LE(std::fabs(offset.y), bound) << "frame " << frame;
        EXPECT_EQ(offset.z, 0);
        largest = std::max(largest, std::fabs(offset.x) + std::fabs(offset.y));
    }
    EXPECT_GT(largest, 0.5f) << "it did shake";
    EXPECT_EQ(source->LiveImpulseCount(scene.t->clock().time()), 0);
    EXPECT_EQ(scene.shownPosition(), Vector3(0, 0, -10)) << "back on the view exactly";
    // The shake is added only to what the render camera gets. If it entered the view, it would
    // leak into later frames and blends.
    EXPECT_EQ(scene.brain->shownView().position, Vector3(0, 0, -10)) << "the shake never moved the view itself";
}

TEST(ImpulseSource, TheSameSeedShakesAlikeAndImpulsesAddUp) {
    auto offsets = [](int impulses) {
        // Each call builds a fresh scene, so two runs share nothing but the default seed and the
        // frame times.
        BrainScene scene;
        auto& source = scene.t->activeScene().CreateObject("boom").AddComponent<engine::ImpulseSource>();
        scene.t.Frames(1);
        for (int i = 0; i < impulses; ++i) source.GenerateImpulse(1);
        std::vector<Vector3> seen;
        for (int frame = 0; frame < 10; ++frame) {
            scene.t.Frames(1);
            seen.push_back(scene.brain->impulseOffset());
            // The brain must use the impulse at this frame's clock time; an offset from the frame
            // before would differ.
            EXPECT_TRUE(engine::ApproxEqual(seen.back(), source.OffsetAt(scene.t->clock().time())));
        }
        return seen;
    };
    EXPECT_EQ(offsets(1), offsets(1));
    const std::vector<Vector3> two = offsets(2);
    ASSERT_EQ(two.size(), 10u);
    // Both impulses start at the same moment, so this fails if the second replaces the first or is
    // dropped.
    EXPECT_NE(two, offsets(1)) << "a second impulse adds its own wobble";
}

TEST(ImpulseSource, SpentImpulsesMakeRoomForNewOnes) {
    TestEngine t;
    t.Boot();
    auto& source = t->activeScene().CreateObject("boom").AddComponent<engine::ImpulseSource>();
    // Shorter than the ten frames, about 0.17 s, between impulses, so each one is spent before the
    // next begins.
    source.duration = 0.1f;
    for (int i = 0; i < 50; ++i) {
        source.GenerateImpulse(1);
        t.Frames(10);
    }
    // The last impulse is spent too but still listed: old ones are cleared when a new one is
    // generated, not as frames pass. The list therefore stays at one instead of growing to 50.
    EXPECT_EQ(source.impulses().size(), 1u);
}

}  // namespace
