// A loaded scene: owns its objects. Scenes are addressed by build index; the engine also keeps one
// persistent scene for the objects that survive loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name) : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    // A new object in this scene; with a parent it sits below it (and in the parent's scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;

private:
    friend class Engine;
    friend class GameObject;

    // Moves an object and all below it from its scene into this one.
    void Adopt(GameObject& root);

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
