#include "engine/base/Ref.h"

#include <deque>

namespace engine::detail {
namespace {

struct LifeTable {
    std::deque<LifeSlot> slots;  // a deque keeps slot addresses stable as it grows
    LifeSlot* freeList = nullptr;
};

LifeTable& Table() {
    // Deliberately leaked: Refs held by static objects may be read during shutdown.
    static LifeTable* table = new LifeTable();
    return *table;
}

}  // namespace

LifeSlot* AcquireLifeSlot(void* object) {
    LifeTable& t = Table();
    LifeSlot* slot = t.freeList;
    if (slot) {
        t.freeList = slot->nextFree;
    } else {
        slot = &t.slots.emplace_back();
    }
    slot->object = object;
    slot->nextFree = nullptr;
    return slot;
}

void ReleaseLifeSlot(LifeSlot* slot) {
    LifeTable& t = Table();
    slot->object = nullptr;
    ++slot->generation;
    slot->nextFree = t.freeList;
    t.freeList = slot;
}

}  // namespace engine::detail
