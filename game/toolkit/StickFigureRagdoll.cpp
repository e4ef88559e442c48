/*
 * Builds a character with two skeletons from one bone table: a plain one to be animated and an
 * inactive one with bodies, capsules and joints. Skeleton creates the objects, MakeBody gives the
 * ragdoll's bones their physics, and BuildStickFigure wires both into the Ragdoll component. Both
 * skeletons follow the table's order, so an index names the same bone in every list.
 */
#include "game/toolkit/StickFigureRagdoll.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/toolkit/Ragdoll.h"

namespace game {

namespace {

// None is for the pelvis, which has no parent body to be joined to.
enum class Hold { None, Cone, Hinge };

// One bone: where it hangs off its parent (the joint's point is its origin), its capsule below or
// above that point, its share of the body's mass and how it is held.
struct BoneShape {
    const char* name;
    // A parent must stand earlier in the table than its children, because both the objects and the
    // bodies are looked up among those already built.
    int parent;  // index in the table; -1 for the pelvis
    // Local to the parent bone, so offsets add up along the chain: LowerLeg.L starts at 1.0 - 0.06
    // - 0.45 = 0.49 above the feet.
    engine::Vector3 offset;
    engine::Vector3 center;
    float radius, height;
    int direction;
    // The masses in the table add up to 47.
    float mass;
    Hold hold;
};

// A figure about 1.8 m tall; its limbs hang straight down, a hand's width clear of the trunk.
constexpr BoneShape kBones[] = {
    {"Pelvis", -1, {0, 1.0f, 0}, {0, 0.02f, 0}, 0.1f, 0.26f, 0, 10, Hold::None},
    {"Chest", 0, {0, 0.15f, 0}, {0, 0.22f, 0}, 0.13f, 0.44f, 1, 10, Hold::Cone},
    {"Head", 1, {0, 0.47f, 0}, {0, 0.13f, 0}, 0.11f, 0.26f, 1, 4, Hold::Cone},
    {"UpperArm.L", 1, {-0.21f, 0.4f, 0}, {0, -0.15f, 0}, 0.05f, 0.3f, 1, 2, Hold::Cone},
    {"LowerArm.L", 3, {0, -0.31f, 0}, {0, -0.14f, 0}, 0.045f, 0.28f, 1, 1.5f, Hold::Hinge},
    {"UpperArm.R", 1, {0.21f, 0.4f, 0}, {0, -0.15f, 0}, 0.05f, 0.3f, 1, 2, Hold::Cone},
    {"LowerArm.R", 5, {0, -0.31f, 0}, {0, -0.14f, 0}, 0.045f, 0.28f, 1, 1.5f, Hold::Hinge},
    {"UpperLeg.L", 0, {-0.1f, -0.06f, 0}, {0, -0.22f, 0}, 0.07f, 0.44f, 1, 5, Hold::Cone},
    {"LowerLeg.L", 7, {0, -0.45f, 0}, {0, -0.23f, 0}, 0.06f, 0.44f, 1, 3, Hold::Hinge},
    {"UpperLeg.R", 0, {0.1f, -0.06f, 0}, {0, -0.22f, 0}, 0.07f, 0.44f, 1, 5, Hold::Cone},
    {"LowerLeg.R", 9, {0, -0.45f, 0}, {0, -0.23f, 0}, 0.06f, 0.44f, 1, 3, Hold::Hinge},
};

// The same skeleton under `root`, bone i at index i.
std::vector<engine::GameObject*> Skeleton(engine::Scene& scene, engine::GameObject& root, const std::string& suffix) {
    std::vector<engine::GameObject*> bones;
    for (const BoneShape& b : kBones) {
        // The pelvis hangs off the root itself; the other bones find their parent in the list
        // built so far.
        engine::Transform& parent = b.parent < 0 ? root.transform() : bones[static_cast<std::size_t>(b.parent)]->transform();
        engine::GameObject& bone = scene.CreateObject(std::string(b.name) + suffix, &parent);
        bone.transform().SetLocalPosition(b.offset);
        bones.push_back(&bone);
    }
    return bones;
}

// parentBody is null just for the pelvis, whose Hold::None adds no joint, so the joints made here
// are given a real body to connect to.
void MakeBody(engine::GameObject& bone, const BoneShape& b, engine::Rigidbody* parentBody) {
    auto& body = bone.AddComponent<engine::Rigidbody>();
    body.mass = b.mass;
    body.angularDrag = 0.5f;
    auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule.center = b.center;
    capsule.radius = b.radius;
    capsule.height = b.height;
    capsule.direction = b.direction;
    if (b.hold == Hold::Cone) {
        // Limbs twist about their length (y) and swing within a cone.
        auto& joint = bone.AddComponent<engine::CharacterJoint>();
        joint.connectedBody = parentBody;
        // The twist axis points down the limb, and the swing axis lies sideways, at right angles
        // to it.
        joint.axis = {0, -1, 0};
        joint.swingAxis = {1, 0, 0};
        joint.twistLimit = 15;
        joint.swing1Limit = 50;
        joint.swing2Limit = 50;
    } else if (b.hold == Hold::Hinge) {
        // Elbows and knees bend one way about the sideways axis.
        auto& joint = bone.AddComponent<engine::HingeJoint>();
        joint.connectedBody = parentBody;
        joint.axis = {1, 0, 0};
        joint.useLimits = true;
        // The range ends at 0, so the joint turns to the negative side alone and cannot bend the
        // wrong way.
        joint.limits = {-120, 0};
    }
}

}  // namespace

StickFigure BuildStickFigure(engine::Scene& scene, engine::Vector3 feet, const std::string& name, int layer) {
    StickFigure figure;
    engine::GameObject& character = scene.CreateObject(name);
    character.transform().SetPosition(feet);
    figure.character = &character;

    // One material object goes to both renderers, so the animated figure and its ragdoll share a
    // look.
    auto skin = std::make_shared<engine::Material>("StickFigureSkin");
    skin->SetFloat("TextureBlend", 0);
    engine::GameObject& armature = scene.CreateObject("Armature", &character.transform());
    armature.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMaterial(skin);
    for (engine::GameObject* bone : Skeleton(scene, armature, "")) figure.bones.emplace_back(bone);

    engine::GameObject& root = scene.CreateObject(name + " Ragdoll", &character.transform());
    // Switched off before any body or joint is added, so the ragdoll is complete and wired before
    // something activates it.
    root.SetActive(false);
    auto& ragdollSkin = root.AddComponent<engine::SkinnedMeshRenderer>();
    ragdollSkin.SetSharedMaterial(skin);
    std::vector<engine::GameObject*> ragdollBones = Skeleton(scene, root, " (ragdoll)");
    std::vector<engine::Rigidbody*> bodies;
    for (std::size_t i = 0; i < ragdollBones.size(); ++i) {
        const BoneShape& b = kBones[i];
        // bodies grows in step with this loop: UpperArm.L, at index 3, is joined to bodies[1], the
        // chest, which was added two rounds earlier.
        MakeBody(*ragdollBones[i], b, b.parent < 0 ? nullptr : bodies[static_cast<std::size_t>(b.parent)]);
        bodies.push_back(ragdollBones[i]->GetComponent<engine::Rigidbody>());
    }
    // Has to come after Skeleton, since bones created later would miss the layer.
    root.ForEachInSubtree([layer](engine::GameObject& o) { o.SetLayer(layer); });

    // The component sits on the character, not on the ragdoll's root, which is inactive.
    auto& ragdoll = character.AddComponent<Ragdoll>();
    ragdoll.ragdoll = &root;
    ragdoll.ragdollMeshRenderer = &ragdollSkin;
    // One loop fills the parallel lists, so entry i of rbList, ragdollTransforms and
    // charTransforms belongs to the same bone.
    for (std::size_t i = 0; i < ragdollBones.size(); ++i) {
        ragdoll.rbList.emplace_back(bodies[i]);
        ragdoll.ragdollTransforms.emplace_back(ragdollBones[i]);
        ragdoll.charTransforms.push_back(figure.bones[i]);
        figure.ragdollBones.emplace_back(ragdollBones[i]);
    }
    figure.ragdoll = &ragdoll;
    return figure;
}

}  // namespace game
