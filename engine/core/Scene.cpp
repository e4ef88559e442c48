/*
 * Holds the ownership of a scene's objects: creating them, moving them between scenes and letting
 * them go. DestroyAll only runs the destroy path, and the memory is freed later by DropDead.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/ObjectHost.h"

namespace engine {

Engine& Scene::engine() const { return host_.context(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    // The object starts out in its parent's scene, so it needs no Adopt.
    Scene& home = parent ? parent->gameObject().scene() : *this;
    auto object = std::make_unique<GameObject>(host_, home, std::move(name));
    GameObject& ref = *object;
    home.objects_.push_back(std::move(object));
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && !o->destroyPending()) return o.get();
    return nullptr;
}

void Scene::Adopt(GameObject& root) {
    root.ForEachInSubtree([this](GameObject& o) {
        Scene& from = *o.scene_;
        if (&from == this) return;
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(), [&](auto& p) { return p.get() == &o; });
        if (it == from.objects_.end()) return;
        // The pointer moves out before the erase, which would otherwise delete the object. The
        // walk follows child transforms, not objects_, so changing both lists is harmless to it.
        objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o.scene_ = this;
    });
}

void Scene::DestroyAll() {
    // Iterates a copy whose pointers stay valid, since DestroyNow frees no object.
    for (GameObject* root : RootObjects())
        if (!root->dead()) root->DestroyNow();
}

void Scene::DropDead() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead(); });
}

}  // namespace engine
