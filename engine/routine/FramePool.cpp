/*
 * Recycles coroutine frames through one free list per size class, each a stack linked through the
 * freed blocks themselves.
 */
#include "engine/routine/FramePool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

// Size classes of 64 bytes up to 2 KiB; larger frames (rare) go to the heap directly.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

// Rounds up: 64 bytes give class 0, 65 give 1, 2048 give 31. Size 0 wraps to a huge class and so
// takes the heap path.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    auto& head = FreeLists()[c];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    // Allocates the full class size, as a later, larger frame of this class may reuse the block.
    return ::operator new((c + 1) * kGranule);
}

void FreeRoutineFrame(void* memory, std::size_t size) {
    // The size must match the allocation's, since it alone picks the list or the heap.
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(memory);
        return;
    }
    auto* node = static_cast<FreeNode*>(memory);
    node->next = FreeLists()[c];
    FreeLists()[c] = node;
}

}  // namespace engine::detail
