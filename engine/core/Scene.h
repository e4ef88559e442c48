// A loaded scene: owns its objects. Scenes are addressed by build index; the engine also keeps one
// persistent scene for the objects that survive loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;
class ObjectHost;

class Scene {
public:
    Scene(ObjectHost& host, int buildIndex, std::string name) : host_(host), buildIndex_(buildIndex), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    Engine& engine() const;

    // A new object in this scene; with a parent it sits below it (and in the parent's scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;

    // Moves an object and all below it from its scene into this one.
    void Adopt(GameObject& root);
    // Runs the destroy path of every object graph still alive in the scene (an unload).
    void DestroyAll();
    // Lets go of the objects whose destruction has run.
    void DropDead();

private:
    ObjectHost& host_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
