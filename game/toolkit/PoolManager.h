// Ready-made copies of designer-chosen templates, handed out by tag and given back by
// deactivating them, so a scene can reuse objects instead of building and destroying them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/toolkit/ObjectPoolItem.h"

namespace game {

class PoolManager : public engine::Component {
public:
    static inline engine::Ref<PoolManager> instance;

    std::vector<ObjectPoolItem> itemsToPool;
    // Every copy made so far, in order of creation. The pool never destroys or drops one; they
    // end with their scene.
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

    // A free copy with the tag, placed and activated; nullptr (and nothing activated) when there
    // is none and its template may not grow.
    engine::GameObject* Instantiate(std::string_view tag, engine::Vector3 position, engine::Quaternion rotation);
    // A free copy with the tag, activated where it is.
    engine::GameObject* Instantiate(std::string_view tag);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* GetPooledObject(std::string_view tag);
    engine::GameObject& MakeCopy(std::size_t item, engine::Transform* parent);
    // The tag each item's template gives its objects, parallel to itemsToPool, read at filling.
    std::vector<std::string> itemTags_;
};

}  // namespace game
