/*
 * Assembles ready objects in a scene from a box collider and, for the volume, a trigger component;
 * the scene creates the objects and callers get references.
 */
#include "game/toolkit/PhysicsProps.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/toolkit/CustomTrigger.h"

namespace game {

engine::GameObject& BuildFloor(engine::Scene& scene, engine::Vector3 top, engine::Vector3 size) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    // The object sits at the middle of the box, half the thickness below the requested face: a top
    // at y = 0 with size.y = 1 puts it at y = -0.5.
    floor.transform().SetPosition(top - engine::Vector3{0, size.y / 2, 0});
    floor.AddComponent<engine::BoxCollider>().size = size;
    return floor;
}

CustomTrigger& BuildTriggerVolume(engine::Scene& scene, engine::Vector3 center, engine::Vector3 size, uint32_t layers,
                                  const std::string& name) {
    engine::GameObject& volume = scene.CreateObject(name);
    volume.transform().SetPosition(center);
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.size = size;
    // Makes the box a trigger volume, where the floor's collider is left as it is created.
    box.isTrigger = true;
    auto& trigger = volume.AddComponent<CustomTrigger>();
    trigger.SetLayers(layers);
    return trigger;
}

}  // namespace game
