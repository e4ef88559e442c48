#include "game/sandbox/SandboxScene.h"

#include <string>

#include "engine/animator/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/spline/BezierSpline.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/sandbox/SandboxProps.h"
#include "game/sandbox/SandboxShow.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/UiFactory.h"
#include "game/toolkit/CameraRig.h"
#include "game/toolkit/CustomTrigger.h"
#include "game/toolkit/Cutscene.h"
#include "game/toolkit/AnimatorEventTrigger.h"
#include "game/toolkit/DotsAnimation.h"
#include "game/toolkit/Follow.h"
#include "game/toolkit/LookAtTarget.h"
#include "game/toolkit/MultiEventTrigger.h"
#include "game/toolkit/PhysicsProps.h"
#include "game/toolkit/PoolManager.h"
#include "game/toolkit/RandomAnimation.h"
#include "game/toolkit/Ragdoll.h"
#include "game/toolkit/SplineFollower.h"
#include "game/toolkit/SplineWalker.h"
#include "game/toolkit/StickFigureRagdoll.h"

namespace game {

namespace {

constexpr float kW = 1080, kH = 1920;
// World layout, in metres (the default view shows 19.2 of them from top to bottom): the path
// in the upper third, the drop and its trigger volume on the right, the floor at the bottom.
constexpr engine::Vector3 kPathCentre{0, 5.2f, 0};
constexpr engine::Vector3 kFeet{-2.2f, -6, 0};
constexpr engine::Vector3 kDropPoint{2.8f, 2.4f, 0};
constexpr engine::Vector3 kVolumeCentre{2.8f, -0.6f, 0};
constexpr engine::Vector3 kVolumeSize{2.0f, 1.4f, 2.0f};
constexpr int kBallLayer = 3, kStoneLayer = 4;
// World label sizes, in metres: at the wide view a metre is 50 pixels of a 540-wide phone, so
// even the small labels stand over 20 pixels tall there.
constexpr float kTitleLabel = 0.56f, kSmallLabel = 0.44f;

constexpr engine::Color kLimb{0.22f, 0.17f, 0.27f, 1};
constexpr engine::Color kDeadLimb{0.62f, 0.60f, 0.66f, 1};
constexpr engine::Color kBall{0.24f, 0.66f, 0.64f, 1};
constexpr engine::Color kStone{0.55f, 0.52f, 0.50f, 1};
constexpr engine::Color kVolumeIdle{0.96f, 0.55f, 0.26f, 0.18f};
constexpr engine::Color kVolumeLit{0.96f, 0.55f, 0.26f, 0.45f};

engine::SpriteRenderer& Draw(engine::GameObject& object, GameAssets& assets, const char* sprite, engine::Vector2 size,
                             engine::Color color, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = assets.Sprite(sprite);
    renderer.size = size;
    renderer.color = color;
    renderer.sortingOrder = order;
    return renderer;
}

engine::WorldText& Label(engine::Scene& scene, engine::Vector3 at, std::string text, float size, engine::Color color) {
    auto& object = scene.CreateObject("Label");
    object.transform().SetPosition(at);
    auto& label = object.AddComponent<engine::WorldText>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.sortingOrder = 10;
    return label;
}

// Each bone carries a pill the length of its capsule, drawn on a child at the capsule's centre.
std::vector<engine::Ref<engine::SpriteRenderer>> DrawBones(engine::Scene& scene, GameAssets& assets,
                                                           const std::vector<engine::Ref<engine::GameObject>>& bones) {
    // Radius, length and centre of each bone's drawing, in the order BuildStickFigure lists them.
    struct Look {
        float width, length, centreY;
    };
    static constexpr Look kLooks[] = {
        {0.22f, 0.28f, 0.02f},  {0.26f, 0.46f, 0.22f},  {0.26f, 0.26f, 0.13f},  {0.1f, 0.32f, -0.15f},
        {0.09f, 0.3f, -0.14f},  {0.1f, 0.32f, -0.15f},  {0.09f, 0.3f, -0.14f},  {0.14f, 0.46f, -0.22f},
        {0.12f, 0.46f, -0.23f}, {0.14f, 0.46f, -0.22f}, {0.12f, 0.46f, -0.23f},
    };
    std::vector<engine::Ref<engine::SpriteRenderer>> drawn;
    for (std::size_t i = 0; i < bones.size() && i < std::size(kLooks); ++i) {
        if (!bones[i]) continue;
        auto& piece = scene.CreateObject("Look", &bones[i]->transform());
        piece.transform().SetLocalPosition({0, kLooks[i].centreY, 0});
        // The head is round; the rest are pills along the bone.
        const char* sprite = i == 2 ? "circle" : "rounded_bar";
        drawn.emplace_back(&Draw(piece, assets, sprite, {kLooks[i].width, kLooks[i].length}, kLimb, 5));
        auto& look = piece.AddComponent<CapsuleLook>();
        look.width = kLooks[i].width;
        look.length = kLooks[i].length;
    }
    return drawn;
}

// The figure's two idle animations: a wave of the right arm, and a sway of the chest.
void AddIdles(engine::GameObject& armature, CountLabel& waves) {
    auto& animator = armature.AddComponent<engine::Animator>();
    engine::AnimatorState wave{"Wave", {}, 1};
    wave.clip.length = 1.2f;
    wave.clip.loop = true;
    engine::TransformTrack arm{"Pelvis/Chest/UpperArm.R", {}, {}, {}};
    arm.rotation = {{0, engine::Quaternion::Euler(0, 0, 100)}, {0.6f, engine::Quaternion::Euler(0, 0, 150)},
                    {1.2f, engine::Quaternion::Euler(0, 0, 100)}};
    engine::TransformTrack forearm{"Pelvis/Chest/UpperArm.R/LowerArm.R", {}, {}, {}};
    forearm.rotation = {{0, engine::Quaternion::Euler(0, 0, 20)}, {0.6f, engine::Quaternion::Euler(0, 0, -25)},
                        {1.2f, engine::Quaternion::Euler(0, 0, 20)}};
    wave.clip.tracks = {arm, forearm};
    // At the top of each wave the clip raises the trigger's "wave" event.
    engine::AnimationEvent top;
    top.time = 0.6f;
    top.functionName = "FireEventId";
    top.stringParameter = "wave";
    wave.clip.events = {top};
    engine::AnimatorState sway{"Sway", {}, 1};
    sway.clip.length = 2;
    sway.clip.loop = true;
    engine::TransformTrack chest{"Pelvis/Chest", {}, {}, {}};
    chest.rotation = {{0, engine::Quaternion::Euler(0, 0, -8)}, {1, engine::Quaternion::Euler(0, 0, 8)},
                      {2, engine::Quaternion::Euler(0, 0, -8)}};
    sway.clip.tracks = {chest};
    animator.layers[0].states = {wave, sway};
    auto& idle = armature.AddComponent<RandomAnimation>();
    idle.animationTriggers = {"Wave", "Sway"};
    auto& named = armature.AddComponent<AnimatorEventTrigger>();
    named.events.emplace_back().id = "wave";
    named.events.back().customEvent.AddListener(&waves, &CountLabel::Add);
}

engine::ObjectTemplate FallingThing(GameAssets& assets, const char* tag, int layer, engine::Color color) {
    return [&assets, tag, layer, color](engine::GameObject& root) {
        root.SetTag(tag);
        root.SetLayer(layer);
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.mass = 0.5f;
        root.AddComponent<engine::SphereCollider>().radius = 0.22f;
        Draw(root, assets, "circle", {0.44f, 0.44f}, color, 6);
        root.AddComponent<PooledLifetime>().lifetime = 3.5f;
    };
}

void BuildPath(engine::Scene& scene, GameAssets& assets, engine::Ref<SplineFollower>& followerOut) {
    auto& pathObject = scene.CreateObject("Path");
    pathObject.transform().SetPosition(kPathCentre);
    auto& path = pathObject.AddComponent<engine::BezierSpline>();
    // A closed loop, wider than tall, through four points with their handles.
    path.points = {{-4, 0, 0}, {-4, 2.2f, 0}, {-1.5f, 2.2f, 0}, {0, 1.1f, 0},  {1.5f, 0, 0},   {4, 0, 0},    {4, 1.3f, 0},
                   {4, -2.2f, 0}, {1.5f, -2.2f, 0}, {0, -1.1f, 0}, {-1.5f, 0, 0}, {-4, -2.2f, 0}, {-4, 0, 0}};
    path.loop = true;
    auto& dots = pathObject.AddComponent<PathDots>();
    dots.spline = &path;
    dots.sprite = assets.Sprite("circle");
    dots.color = {0.22f, 0.17f, 0.27f, 0.35f};

    // Each walker's name is written in a darker shade of its pill, to read on the paper.
    struct Walker {
        const char* name;
        SplineWalkerMode mode;
        SplineWalker::UpdateMode update;
        float duration;
        engine::Color color, text;
    };
    const Walker walkers[] = {
        {"Loop", SplineWalkerMode::Loop, SplineWalker::UpdateMode::EveryFrame, 6, palette::kTeal, {0.10f, 0.42f, 0.41f, 1}},
        {"Ping-pong", SplineWalkerMode::PingPong, SplineWalker::UpdateMode::PhysicsStep, 4, palette::kAccent, palette::kAccentDark},
        {"Once", SplineWalkerMode::Once, SplineWalker::UpdateMode::EveryFrame, 8, {0.55f, 0.36f, 0.72f, 1}, {0.40f, 0.24f, 0.56f, 1}},
    };
    auto& spacer = pathObject.AddComponent<LabelSpacer>();
    spacer.rest = {0, 0.5f, 0};
    for (const Walker& w : walkers) {
        auto& object = scene.CreateObject(std::string(w.name) + " walker");
        auto& walker = object.AddComponent<SplineWalker>();
        walker.spline = &path;
        walker.duration = w.duration;
        walker.mode = w.mode;
        walker.updateMode = w.update;
        walker.moveOnStart = true;
        walker.lookForward = true;
        // A pill along the walker's heading. Looking forward turns the walker's +z along the path,
        // so the pill lies in the walker's z-y plane, the one that faces the view.
        auto& look = scene.CreateObject("Look", &object.transform());
        look.transform().SetLocalRotation(engine::Quaternion::Euler(0, -90, 0));
        Draw(look, assets, "rounded_bar", {0.55f, 0.3f}, w.color, 4);
        // Its name rides along above it, by position only, so it stays upright.
        auto& rider = scene.CreateObject(std::string(w.name) + " name");
        auto& follow = rider.AddComponent<Follow>();
        follow.target = &object;
        follow.horizontal = true;
        follow.vertical = true;
        auto& tag = Label(scene, {}, w.name, kSmallLabel, w.text);
        tag.transform().SetParent(&rider.transform(), false);
        tag.transform().SetLocalPosition(spacer.rest);
        spacer.labels.emplace_back(&tag);
    }

    auto& followerObject = scene.CreateObject("Follower", &pathObject.transform());
    auto& follower = followerObject.AddComponent<SplineFollower>();
    follower.spline = &path;
    follower.duration = 4;
    Draw(followerObject, assets, "circle", {0.36f, 0.36f}, {0.89f, 0.35f, 0.55f, 1}, 4);
    followerOut = &follower;
}

struct Cameras {
    engine::Ref<engine::VirtualCamera> overview, wide, close;
    engine::Ref<CameraRig> rig;
};

Cameras BuildCameras(engine::Scene& scene, engine::Camera& camera, engine::GameObject& followed) {
    camera.gameObject().AddComponent<engine::CameraBrain>().defaultBlend = {engine::CameraBlendStyle::EaseInOut, 1.2f};
    auto& holder = scene.CreateObject("Virtual cameras");
    auto make = [&](const char* name, float size) -> engine::VirtualCamera& {
        auto& object = scene.CreateObject(name, &holder.transform());
        object.transform().SetPosition({0, 0, -10});
        auto& vcam = object.AddComponent<engine::VirtualCamera>();
        vcam.lens.orthographicSize = size;
        return vcam;
    };
    Cameras cams;
    cams.wide = &make("Wide", kH / (2 * kDefaultPixelsPerUnit));
    engine::VirtualCamera& close = make("Close on the figure", 3.4f);
    close.follow = &followed;
    close.followOffset = {0.8f, 0.6f, -10};
    cams.close = &close;
    // Made last: before the rig's first switch lands, every camera has the same priority and the
    // brain shows the one enabled last, so the opening starts on the opening camera.
    cams.overview = &make("Overview", 13);

    auto& impulses = camera.gameObject().AddComponent<engine::ImpulseSource>();
    auto& rigObject = scene.CreateObject("Camera rig");
    auto& rig = rigObject.AddComponent<CameraRig>();
    rig.cam = &camera;
    rig.vCamsHolder = &holder;
    rig.sceneStartCam = cams.overview;
    rig.initialCam = cams.wide;
    rig.setInitialCamAfter = 1.2f;
    rig.impulseSource = &impulses;
    cams.rig = &rig;
    return cams;
}

void BuildScreen(engine::Scene& scene, CameraRig& rig) {
    auto& canvasObject = scene.CreateObject("Canvas");
    ui::MakeCanvas(canvasObject, 0);
    auto& t = canvasObject.transform();
    ui::MakeText(t, "Title", {kW / 2, kH - 80}, "Toolkit sandbox", 64, palette::kInk);
    // The growing dots are an exhibit of their own, said to be one, so they do not read as a wait.
    // Both keep to the bottom's middle, together, on screens of every shape.
    auto& caption = ui::MakeText(t, "DotsCaption", {kW / 2 - 60, 70}, "Growing dots:", 40, palette::kInk);
    caption.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0};
    // Left-aligned in its box, whose left edge is just past the end of the line before it.
    auto& dotsText = ui::MakeText(t, "Dots", {kW / 2 - 60 + 170 + 240, 70}, "", 40, palette::kInk);
    dotsText.align = engine::TextLabel::Align::Left;
    dotsText.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0};
    auto& dots = canvasObject.AddComponent<DotsAnimation>();
    dots.dotsText = &dotsText;
    dots.speed = 0.4f;
    // The blink's full-screen black, on top of everything and never in the way of a tap.
    auto& blinkObject = scene.CreateObject("Blink canvas");
    ui::MakeCanvas(blinkObject, 500);
    auto& blink = ui::MakeImage(blinkObject.transform(), "Blink", {kW / 2, kH / 2}, {kW * 3, kH * 3}, {0, 0, 0, 0});
    blink.raycastTarget = false;
    rig.blinkImage = &blink;
}

}  // namespace

void BuildSandboxScene(engine::Scene& scene, GameAssets& assets) {
    engine::Camera& camera = BuildSceneBasics(scene, assets);
    auto& steady = scene.CreateObject("Steady labels").AddComponent<SteadyLabels>();
    steady.camera = &camera;
    steady.wideOrthographicSize = kH / (2 * kDefaultPixelsPerUnit);
    steady.clearTop = 120;     // the title
    steady.clearBottom = 110;  // the dots' line

    engine::Ref<SplineFollower> follower;
    BuildPath(scene, assets, follower);
    Label(scene, kPathCentre + engine::Vector3{0, 2.75f, 0}, "Walkers on a path", kTitleLabel, palette::kInk);

    // The floor, drawn as its box.
    engine::GameObject& floor = BuildFloor(scene, {0, kFeet.y, 0}, {10.4f, 1, 4});
    auto& floorLook = scene.CreateObject("Look", &floor.transform());
    floorLook.transform().SetPosition({0, kFeet.y - 0.5f, 0});
    Draw(floorLook, assets, "rounded_bar", {10.4f, 1}, palette::kBarBack, 2);

    // The stick figure, waving or swaying until its ragdoll takes over, then fading to grey.
    StickFigure figure = BuildStickFigure(scene, kFeet, "Figure", 0);
    engine::GameObject& armature = figure.bones.front()->transform().parent()->gameObject();
    auto& waves = Label(scene, {kFeet.x, kFeet.y - 2.05f, 0}, "", kSmallLabel, palette::kInk).gameObject().AddComponent<CountLabel>();
    waves.label = waves.GetComponent<engine::WorldText>();
    waves.prefix = "Waves: ";
    AddIdles(armature, waves);
    DrawBones(scene, assets, figure.bones);
    Ragdoll& ragdoll = *figure.ragdoll;
    ragdoll.lerpToDeathMatOnEnable = true;
    ragdoll.changeToDeathMatAfter = 2;
    ragdoll.lerpingToDeathMatDuration = 1.5f;
    auto& tint = ragdoll.ragdoll->AddComponent<DeathLookTint>();
    tint.skin = ragdoll.ragdollMeshRenderer;
    tint.alive = kLimb;
    tint.dead = kDeadLimb;
    tint.limbs = DrawBones(scene, assets, figure.ragdollBones);
    Label(scene, {kFeet.x, kFeet.y - 1.4f, 0}, "Ragdoll", kTitleLabel, palette::kInk);

    // The pool: balls may grow in number, stones may not.
    auto& poolObject = scene.CreateObject("Pool");
    auto& pool = poolObject.AddComponent<PoolManager>();
    pool.itemsToPool = {{FallingThing(assets, "Ball", kBallLayer, kBall), 4, true},
                        {FallingThing(assets, "Stone", kStoneLayer, kStone), 3, false}};

    // The volume reports the balls' layer only.
    CustomTrigger& volume = BuildTriggerVolume(scene, kVolumeCentre, kVolumeSize, 1u << kBallLayer, "Volume");
    auto& counter = volume.gameObject().AddComponent<TriggerCounter>();
    counter.volume = &Draw(volume.gameObject(), assets, "rounded_button", {kVolumeSize.x, kVolumeSize.y}, kVolumeIdle, 7);
    counter.idle = kVolumeIdle;
    counter.lit = kVolumeLit;
    counter.label = &Label(scene, kVolumeCentre + engine::Vector3{0, -1.3f, 0}, "", kSmallLabel, palette::kInk);
    volume.OnEnter.AddListener(&counter, &TriggerCounter::Entered);
    volume.OnExit.AddListener(&counter, &TriggerCounter::Left);
    Label(scene, kVolumeCentre + engine::Vector3{0, 1.1f, 0}, "Counts balls only", kSmallLabel, palette::kInk);

    const Cameras cams = BuildCameras(scene, camera, *figure.ragdollBones.front());
    auto& cutsceneObject = scene.CreateObject("Cutscene");
    auto& cutscene = cutsceneObject.AddComponent<Cutscene>();
    cutscene.cutsceneVCam = cams.close;
    cutscene.afterCutsceneVCam = cams.wide;
    cutscene.delayBeforeStartingCutscene = 0.4f;
    cutscene.cutsceneDuration = 3.6f;
    cutscene.camBlendStyle = engine::CameraBlendStyle::EaseInOut;
    BuildScreen(scene, *cams.rig);

    // A watcher on the left wall that keeps turning to the figure, at each physics step.
    constexpr engine::Vector3 kWatcher{-4.2f, -2.4f, 0};
    Draw(scene.CreateObject("Watcher base"), assets, "circle", {0.4f, 0.4f}, palette::kAccentDark, 5).transform().SetPosition(kWatcher);
    auto& watcher = scene.CreateObject("Watcher");
    watcher.transform().SetPosition(kWatcher);
    watcher.AddComponent<LookAtTarget>().target = figure.ragdollBones.front();
    auto& beam = scene.CreateObject("Beam", &watcher.transform());
    // Like the walkers' pills: the watcher's +z points at the figure, so the beam lies in its z-y plane.
    beam.transform().SetLocalRotation(engine::Quaternion::Euler(0, -90, 0));
    auto& beamEnd = scene.CreateObject("Look", &beam.transform());
    beamEnd.transform().SetLocalPosition({0.45f, 0, 0});
    Draw(beamEnd, assets, "rounded_bar", {0.9f, 0.14f}, palette::kAccentDark, 4);

    auto& showObject = scene.CreateObject("Show");
    auto& milestones = showObject.AddComponent<MultiEventTrigger>();
    for (int i = 0; i < 3; ++i) milestones.events.emplace_back();
    auto& milestoneLabel = Label(scene, {kVolumeCentre.x, kFeet.y - 1.4f, 0}, "", kSmallLabel, palette::kSolved);
    auto& show = showObject.AddComponent<SandboxShow>();
    show.milestones = &milestones;
    show.milestoneLabel = &milestoneLabel;
    milestones.mainEvent.AddListener(&show, &SandboxShow::EveryExhibitRan);
    volume.OnEnter.AddListener(&show, &SandboxShow::BallThrough);
    show.ragdoll = &ragdoll;
    show.armature = &armature;
    show.pelvis = figure.ragdollBones.front();
    show.cutscene = &cutscene;
    show.pool = &pool;
    show.follower = follower;
    show.dropPoint = kDropPoint;

    // Every world label keeps its size on the screen through the camera's moves.
    for (const auto& object : scene.objects())
        if (auto* label = object->GetComponent<engine::WorldText>()) steady.Add(*label);
}

std::shared_ptr<GameAssets> InstallSandbox(engine::Engine& engine, GameContent content) {
    auto assets = std::make_shared<GameAssets>(std::move(content));
    engine.RegisterScene(0, "Sandbox", [assets](engine::Scene& s) { BuildSandboxScene(s, *assets); });
    return assets;
}

}  // namespace game
