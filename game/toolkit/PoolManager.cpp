/*
 * Fills a list of inactive copies at start and later hands them out by searching it for a tag.
 * Being inactive is the whole record of being free, so no call is needed to give a copy back. Tags
 * are learned from built objects in Start, so requests find nothing before it has run. A request
 * that finds no free copy may build a new one through the same MakeCopy that does the filling.
 */
#include "game/toolkit/PoolManager.h"

#include "engine/Engine.h"

namespace game {

void PoolManager::Awake() { instance = this; }

void PoolManager::OnDestroy() {
    // Another pool may have taken over the static reference since; then it is left alone.
    if (instance == this) instance = nullptr;
}

engine::GameObject& PoolManager::MakeCopy(std::size_t item, engine::Transform* parent) {
    engine::GameObject& copy =
        engine().Build(item < itemTags_.size() ? "pooled " + itemTags_[item] : "pooled", itemsToPool[item].objectToPool, parent,
                       &gameObject().scene());
    // Switched off before it is handed on, so a new copy starts out free like the others.
    copy.SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

void PoolManager::Start() {
    pooledObjects.clear();
    itemTags_.clear();
    itemTags_.reserve(itemsToPool.size());
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
        const ObjectPoolItem& item = itemsToPool[i];
        if (item.amountToPool > 0) {
            // The first copy tells the template's tag; the name waits for it.
            engine::GameObject& first = MakeCopy(i, &transform());
            // One tag is pushed per item, in either branch, which keeps itemTags_ parallel to
            // itemsToPool.
            itemTags_.push_back(first.tag());
            first.SetName("pooled " + first.tag());
            // Counts from 1 because the first copy exists already: an amount of 3 adds two here.
            for (int32_t n = 1; n < item.amountToPool; ++n) MakeCopy(i, &transform());
            continue;
        }
        // No copies yet, but the tag is still needed to grow on demand: a probe built below an
        // inactive holder (so none of its components wakes) tells it and goes.
        engine::GameObject& holder = gameObject().scene().CreateObject("pool probe");
        holder.SetActive(false);
        engine::GameObject& probe = engine().Build("probe", item.objectToPool, &holder.transform(), &gameObject().scene());
        itemTags_.push_back(probe.tag());
        // Destroying the holder takes the probe below it along.
        engine().Destroy(holder);
    }
}

// Does not reserve what it returns: until the caller activates the copy, a second call finds the
// same one.
engine::GameObject* PoolManager::GetPooledObject(std::string_view tag) {
    // The oldest free copy wins. One under an inactive parent counts as free too, as the whole
    // hierarchy is asked.
    for (const auto& ref : pooledObjects) {
        engine::GameObject* copy = ref.get();
        if (copy && !copy->activeInHierarchy() && copy->tag() == tag) return copy;
    }
    // Grows by the first item with this tag that may expand. The new copy gets no parent, unlike
    // those made at filling, which hang below the pool.
    for (std::size_t i = 0; i < itemsToPool.size() && i < itemTags_.size(); ++i)
        if (itemTags_[i] == tag && itemsToPool[i].shouldExpand) return &MakeCopy(i, nullptr);
    return nullptr;
}

engine::GameObject* PoolManager::Instantiate(std::string_view tag, engine::Vector3 position, engine::Quaternion rotation) {
    engine::GameObject* copy = GetPooledObject(tag);
    if (!copy) return nullptr;
    // Placed while still inactive, so its components wake at the new position and not where it was
    // last used.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

engine::GameObject* PoolManager::Instantiate(std::string_view tag) {
    engine::GameObject* copy = GetPooledObject(tag);
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace game
