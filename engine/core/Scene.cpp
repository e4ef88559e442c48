#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    Scene& home = parent ? parent->gameObject().scene() : *this;
    auto object = std::make_unique<GameObject>(engine_, home, std::move(name));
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
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
        Scene& from = *o->scene_;
        if (&from == this) continue;
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(), [&](auto& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o->scene_ = this;
    }
}

}  // namespace engine
