/*
 * Checks a camera rig and the cutscene player that drives it by stepping an engine at 60 frames a
 * second and reading back priorities, blend style, blink alpha and event times. RigScene builds
 * and boots a small scene and keeps refs into it; CutsceneScene adds a cutscene that works through
 * the same rig. Waits are written as frame counts, so 0.5 s is 30 frames. A queued camera switch
 * lands one frame after it was requested, which is why several counts run one frame past the delay
 * under test. The live camera has priority 10 and the ones the rig has idled have 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/toolkit/CameraRig.h"
#include "game/toolkit/Cutscene.h"
#include "support/TestEngine.h"

using engine::CameraBlendStyle;
using engine::Ref;
using engine::VirtualCamera;
using testing_support::TestEngine;

namespace {

// A rig over three virtual cameras below its holder (an opening camera, the initial one and a
// third), with the brain on the render camera, an impulse source and a blink image.
struct RigScene {
    Ref<game::CameraRig> rig;
    Ref<engine::CameraBrain> brain;
    Ref<VirtualCamera> opening;
    Ref<VirtualCamera> initial;
    Ref<VirtualCamera> third;
    Ref<engine::ImpulseSource> impulses;
    Ref<engine::Image> blink;
    // Declared after the refs on purpose: members are built in declaration order, so the refs
    // exist before t receives the lambda that assigns them, and they are still there while t is
    // torn down.
    TestEngine t;

    // With withOpening false the rig's sceneStartCam stays unset, which is the case where the
    // initial camera goes live straight away. initialAfter is in seconds.
    explicit RigScene(bool withOpening, float initialAfter = 2)
        : t([this, withOpening, initialAfter](engine::Scene& s) {
              auto& cameraObject = s.CreateObject("render camera");
              auto& camera = cameraObject.AddComponent<engine::Camera>();
              brain = &cameraObject.AddComponent<engine::CameraBrain>();
              auto& holder = s.CreateObject("vcams");
              auto vcam = [&](const char* name) {
                  // The cameras must sit below the holder, because that is where the rig finds the
                  // ones it sets to priority 0 on its first frame.
                  return &s.CreateObject(name, &holder.transform()).AddComponent<VirtualCamera>();
              };
              opening = vcam("opening");
              initial = vcam("initial");
              third = vcam("third");
              impulses = &s.CreateObject("impulse").AddComponent<engine::ImpulseSource>();
              blink = &s.CreateObject("blink").AddComponent<engine::Image>();
              // Starts fully transparent, since a blink fades from whatever alpha is shown; the
              // expected values in the blink tests count from 0.
              blink->color = {0, 0, 0, 0};
              rig = &s.CreateObject("rig").AddComponent<game::CameraRig>();
              rig->cam = &camera;
              rig->vCamsHolder = &holder;
              if (withOpening) rig->sceneStartCam = opening;
              rig->initialCam = initial;
              rig->impulseSource = impulses;
              rig->blinkImage = blink;
              rig->setInitialCamAfter = initialAfter;
          }) {
        // No frame is stepped here, so a test can still add listeners before the rig's first frame
        // and counts its frames from one.
        t.Boot();
    }

    std::vector<int> priorities() const { return {opening->priority, initial->priority, third->priority}; }
    // Engine time, not wall time, so differences between two readings match frame counts exactly
    // enough for a 1e-6 tolerance.
    double now() { return t->clock().time(); }
};

TEST(CameraRig, OpensOnTheSceneStartCameraAndMovesToTheInitialOneAfterItsDelay) {
    RigScene scene(true, 2);
    int initializedCalls = 0;
    scene.rig->OnInitialized.AddListener([&] { ++initializedCalls; });
    // The static instance and the brain are available after booting alone, before the first frame
    // has run.
    EXPECT_EQ(game::CameraRig::Instance.get(), scene.rig.get());
    EXPECT_EQ(scene.rig->CamBrain(), scene.brain.get());
    scene.t.Frames(1);  // first frame: the holder's cameras are idled, the switch waits a frame
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(scene.rig->initialized);
    scene.t.Frames(1);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.opening.get());
    EXPECT_EQ(scene.priorities(), (std::vector<int>{10, 0, 0}));
    EXPECT_EQ(initializedCalls, 1);
    // The delayed call comes 2 s after the first frame; its switch lands a frame later.
    scene.t.Frames(119);
    // Frames so far are 1 + 1 + 119 = 121. The 2 s delay is 120 frames counted from frame 1, so
    // the call has just come, and its queued switch waits for frame 122.
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.opening.get());
    scene.t.Frames(1);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get());
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 10, 0}));
    EXPECT_EQ(initializedCalls, 1) << "raised once only";
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.initial.get());
}

TEST(CameraRig, WithoutAnOpeningCameraTheInitialOneIsLiveAfterOneFrame) {
    RigScene scene(false);
    scene.t.Frames(2);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get());
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 10, 0}));
    // 200 frames are about 3.3 s, well past the 2 s delay that would apply if an opening camera
    // were set.
    scene.t.Frames(200);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get()) << "no delayed switch without an opening camera";
}

TEST(CameraRig, SwitchesNowOrOnTheNextFrameWithOnlyTheLastRequestOfAFrame) {
    RigScene scene(false);
    scene.t.Frames(2);
    // The second argument picks the path: true changes priorities inside the call, false stores
    // the request for the next frame.
    scene.rig->SetActiveVirtualCamera(scene.third, true);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.third.get()) << "immediate";
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 0, 10}));
    // Already live: no priority changes, even one a designer set by hand meanwhile.
    scene.initial->priority = 3;
    scene.rig->SetActiveVirtualCamera(scene.third, true);
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 3, 10}));
    scene.initial->priority = 0;

    // These requests share one pending slot within the frame: initial overwrites opening, and the
    // null leaves initial in place.
    scene.rig->SetActiveVirtualCamera(scene.opening, false);
    scene.rig->SetActiveVirtualCamera(scene.initial, false);
    scene.rig->SetActiveVirtualCamera(nullptr, false);  // absent: ignored, the last real request stands
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.third.get()) << "not before the next frame";
    scene.t.Frames(1);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get());
    EXPECT_EQ(scene.priorities(), (std::vector<int>{0, 10, 0}));
    // Extra frames give a wrongly kept request for the opening camera time to show up.
    scene.t.Frames(5);
    EXPECT_EQ(scene.opening->priority, 0) << "the replaced request never lands";

    // A camera destroyed while its switch waits is not made live.
    scene.rig->SetActiveVirtualCamera(scene.third, false);
    scene.t->Destroy(scene.third->gameObject());
    scene.t.Frames(2);
    // Look at the active camera only: priorities() reads third, which has just been destroyed.
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get());
}

TEST(CameraRig, FollowTargetsGoToTheLiveCameraAndCanBeCleared) {
    RigScene scene(false);
    scene.t.Frames(2);
    auto& hero = scene.t->activeScene().CreateObject("hero");
    hero.transform().SetPosition({3, 4, 0});
    scene.rig->SetFollowTarget(&hero, &hero);
    // The targets reach the live camera during the call, without a frame in between.
    EXPECT_EQ(scene.initial->follow.get(), &hero);
    EXPECT_EQ(scene.initial->lookAt.get(), &hero);
    scene.t.Frames(1);
    // The camera takes the hero's x and y and stays ten units back on z, so a hero at (3, 4, 0)
    // gives (3, 4, -10).
    EXPECT_EQ(scene.initial->transform().position(), engine::Vector3(3, 4, -10));
    scene.rig->StopFollowCurrentTarget();
    EXPECT_FALSE(scene.initial->follow);
    EXPECT_FALSE(scene.initial->lookAt);
}

// --- shakes ---------------------------------------------------------------------------------------

TEST(CameraRig, ShakeWithoutArgumentsUsesTheDefaultAmplitudeOfOne) {
    RigScene scene(false);
    std::vector<float> heard;
    scene.t.Frames(2);
    scene.rig->OnImpulseStart.AddListener([&](float amp) { heard.push_back(amp); });
    // The amplitude travels through OnImpulseStart, so an outside listener hears the same value
    // that the rig's own listener passes to the impulse source.
    scene.rig->ShakeCamera();
    scene.rig->ShakeCamera(2.5f);
    EXPECT_EQ(heard, (std::vector<float>{1, 2.5f}));
    ASSERT_EQ(scene.impulses->impulses().size(), 2u);
    EXPECT_EQ(scene.impulses->impulses()[0].amplitude, 1);
    EXPECT_EQ(scene.impulses->impulses()[1].amplitude, 2.5f);
    scene.t.Frames(1);
    EXPECT_NE(scene.brain->impulseOffset(), engine::Vector3{}) << "the brain shows the shake";
}

// A disable and enable cycle drops the listeners others have added to OnImpulseStart and
// OnInitialized and puts back the rig's own shake listener. Code that listens to the rig has to
// subscribe again afterwards.
TEST(CameraRig, ReEnablingRestoresItsShakeListenerButNotOthersListeners) {
    RigScene scene(false);
    int otherShakeListener = 0;
    int otherInitListener = 0;
    scene.rig->OnImpulseStart.AddListener([&](float) { ++otherShakeListener; });
    scene.rig->OnInitialized.AddListener([&] { ++otherInitListener; });
    // Done before any frame has run, so OnInitialized is still to be raised when its outside
    // listener is dropped.
    scene.rig->SetEnabled(false);
    scene.rig->SetEnabled(true);
    scene.rig->ShakeCamera();
    EXPECT_EQ(scene.impulses->impulses().size(), 1u) << "the rig's own listener is back";
    EXPECT_EQ(otherShakeListener, 0);
    scene.t.Frames(2);  // the first camera goes live and OnInitialized is raised
    EXPECT_TRUE(scene.rig->initialized);
    EXPECT_EQ(otherInitListener, 0);
}

// --- blinks ---------------------------------------------------------------------------------------

TEST(CameraRig, BlinkWithZeroFadesTakesAQuarterSecondEachAndCutsMeanwhile) {
    RigScene scene(false);
    scene.t.Frames(2);
    std::vector<std::string> calls;
    double fadedInAt = -1;
    double fadedOutAt = -1;
    const double start = scene.now();
    // The arguments are the two fade times, the hold time and the darkest alpha, then a callback
    // for reaching dark and one for being clear again. A fade time of 0 stands for 0.25 s, not for
    // an instant change.
    scene.rig->Blink(
        0, 0, 0.5f, 0.8f,
        [&] {
            calls.push_back("in");
            fadedInAt = scene.now();
        },
        [&] {
            calls.push_back("out");
            fadedOutAt = scene.now();
        });
    // The cut is set inside the call, before the first step of the fade, so a camera switch made
    // at once is covered too.
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::Cut);
    scene.t.Frames(6);  // 0.1 s of the 0.25 s fade in
    // Six of the fade's 15 frames are done: 0.8 * 0.1 / 0.25 = 0.32.
    EXPECT_NEAR(scene.blink->color.a, 0.8f * 0.1f / 0.25f, 1e-4);
    scene.t.Frames(9);
    EXPECT_FLOAT_EQ(scene.blink->color.a, 0.8f) << "dark exactly at 0.25 s";
    EXPECT_NEAR(fadedInAt - start, 0.25, 1e-6);
    scene.t.Frames(30 + 6);  // the hold, then 0.1 s of the fade out
    // The hold takes 30 frames, and six frames into the fade out 0.8 * (1 - 0.4) = 0.48 is left.
    EXPECT_NEAR(scene.blink->color.a, 0.8f * (1 - 0.1f / 0.25f), 1e-4);
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::Cut);
    scene.t.Frames(9);
    EXPECT_EQ(scene.blink->color.a, 0);
    // 6 + 9 + 36 + 9 = 60 frames, which is 0.25 s in, 0.5 s dark and 0.25 s out.
    EXPECT_NEAR(fadedOutAt - start, 1.0, 1e-6);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::EaseInOut);
}

TEST(CameraRig, ASecondBlinkDuringTheDarkHoldReplacesTheFirst) {
    RigScene scene(false);
    scene.t.Frames(2);
    int firstOut = 0;
    int secondIn = 0;
    int secondOut = 0;
    scene.rig->Blink(0.1f, 0.1f, 1, 1, nullptr, [&] { ++firstOut; });
    // The fade in takes 6 frames and the hold 60, so frame 12 lies early in the hold.
    scene.t.Frames(12);  // dark, holding
    ASSERT_FLOAT_EQ(scene.blink->color.a, 1);
    scene.rig->blinkImage->color.a = 0.9f;  // the second fades from whatever is shown
    scene.rig->Blink(0.2f, 0.2f, 0, 0.5f, [&] { ++secondIn; }, [&] { ++secondOut; });
    scene.t.Frames(6);  // half the second's fade in: from 0.9 down towards 0.5
    // Half way from 0.9 to 0.5 is 0.7. A fade that began at 0 would read 0.25 here.
    EXPECT_NEAR(scene.blink->color.a, 0.7f, 1e-4);
    // Left alone, the first blink would have ended 72 frames after its start. By now 138 have
    // passed, so its callback had ample time to run.
    scene.t.Frames(120);
    EXPECT_EQ(firstOut, 0) << "the first blink's remaining steps never run";
    EXPECT_EQ(secondIn, 1);
    EXPECT_EQ(secondOut, 1);
    EXPECT_EQ(scene.blink->color.a, 0);
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::EaseInOut);
}

TEST(CameraRig, SwitchesWhileDarkCut) {
    RigScene scene(false);
    scene.t.Frames(2);
    // Moved well away from the initial camera, so a blend in progress would show as a position
    // short of x = 20.
    scene.third->transform().SetPosition({20, 0, -10});
    scene.rig->Blink(0.1f, 0.1f, 0.5f, 1, [&] { scene.rig->SetActiveVirtualCamera(scene.third, false); });
    // Dark comes at frame 6 and the queued switch lands a frame later. The hold lasts until frame
    // 36, so the cut style is still in force when the brain changes cameras.
    scene.t.Frames(8);
    EXPECT_EQ(scene.brain->ActiveVirtualCamera(), scene.third.get());
    EXPECT_FALSE(scene.brain->IsBlending());
    EXPECT_EQ(scene.brain->outputCamera()->transform().position(), engine::Vector3(20, 0, -10));
}

// --- cutscenes ------------------------------------------------------------------------------------

struct CutsceneScene : RigScene {
    Ref<game::Cutscene> cutscene;
    std::vector<std::pair<std::string, double>> events;

    CutsceneScene() : RigScene(false) {
        cutscene = &t->activeScene().CreateObject("cutscene").AddComponent<game::Cutscene>();
        cutscene->cutsceneVCam = third;
        cutscene->afterCutsceneVCam = opening;
        cutscene->delayBeforeSwitchingToCutsceneCam = 0.5f;
        cutscene->delayBeforeStartingCutscene = 0.25f;
        cutscene->cutsceneDuration = 1;
        // Differs from the EaseInOut default, so both setting it and restoring it can be observed.
        cutscene->camBlendStyle = CameraBlendStyle::HardIn;
        cutscene->OnCutsceneStart.AddListener([this] { events.emplace_back("start", now()); });
        cutscene->OnCutsceneEnd.AddListener([this] { events.emplace_back("end", now()); });
        // Lets the initial camera go live first, so the cutscene has a settled camera to leave.
        t.Frames(2);
    }
};

TEST(Cutscene, SwitchesHoldsAndComesBackWithItsBlendThenRestoresTheDefault) {
    CutsceneScene scene;
    // The setup never assigns camRig; the cutscene has found the rig by itself.
    EXPECT_EQ(scene.cutscene->camRig.get(), scene.rig.get());
    const double start = scene.now();
    scene.cutscene->PlayCutscene();
    scene.t.Frames(30);  // 0.5 s: the blend is set and the switch asked for
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::HardIn);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.initial.get());
    scene.t.Frames(1);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.third.get());
    EXPECT_TRUE(scene.brain->IsBlending());
    // 30 + 1 + 14 = 45 frames reach the start event at 0.75 s, and 60 more reach the end event at
    // 1.75 s.
    scene.t.Frames(14 + 60);
    ASSERT_EQ(scene.events.size(), 2u);
    EXPECT_EQ(scene.events[0].first, "start");
    EXPECT_NEAR(scene.events[0].second - start, 0.75, 1e-6);
    EXPECT_EQ(scene.events[1].first, "end");
    EXPECT_NEAR(scene.events[1].second - start, 1.75, 1e-6);
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::HardIn) << "held until 0.1 s after the end";
    scene.t.Frames(1);
    EXPECT_EQ(scene.rig->GetActiveVCam(), scene.opening.get());
    // With the frame before, six frames have passed since the end event. That is the 0.1 s after
    // which the default blend returns, late enough for the switch back to have begun with the
    // cutscene's own blend.
    scene.t.Frames(5);
    EXPECT_EQ(scene.brain->defaultBlend.style, CameraBlendStyle::EaseInOut);
}

TEST(Cutscene, PlayingAgainRestartsItAndTheFirstRunsNoFurther) {
    CutsceneScene scene;
    scene.cutscene->PlayCutscene();
    // Frame 40 lies between the switch at 31 and the start event at 45, so the first run has
    // recorded nothing yet.
    scene.t.Frames(40);  // the first has switched and waits for its start event
    const double restart = scene.now();
    scene.cutscene->PlayCutscene();
    scene.t.Frames(200);
    // A first run that went on would add its own start and end and make four events.
    ASSERT_EQ(scene.events.size(), 2u);
    EXPECT_NEAR(scene.events[0].second - restart, 0.75, 1e-6);
    EXPECT_NEAR(scene.events[1].second - restart, 1.75, 1e-6);
}

}  // namespace
