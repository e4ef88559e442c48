// Steps the routines of one engine once per frame, in the order they were started.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

// Who a routine belongs to: it ends when the owner is destroyed or bumps its epoch (deactivation).
struct RoutineOwner {
    detail::LifeSlot* life = nullptr;
    uint32_t generation = 0;
    const uint32_t* epoch = nullptr;
    uint32_t epochAtStart = 0;

    bool alive() const {
        return (!life || life->generation == generation) && (!epoch || *epoch == epochAtStart);
    }
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Registers the routine and runs its first step before returning. An empty routine or one that
    // finishes in its first step returns a handle that is already stale.
    RoutineHandle Start(Routine routine, RoutineOwner owner = {});
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over. Routines started during the pass have run their
    // first step already and wait for a later frame.
    void Step();
    // Ends the routines of owners that went away; the engine calls it after destroying objects.
    void Reap() { dirty_ = true; Compact(); }
    void MarkOwnersChanged() { dirty_ = true; }

    std::size_t liveCount() const;
    void Reserve(std::size_t routines);

    // The scheduler whose routine is running now (for the awaiters).
    static RoutineScheduler* Current() { return current_; }
    void SuspendCurrent(uint64_t wakeFrame, double wakeTime, bool realtime);
    void SetCurrentLeaf(co::coroutine_handle<> leaf);

private:
    struct Entry {
        Routine::Handle root;
        co::coroutine_handle<> leaf;
        RoutineOwner owner;
        double wakeTime = 0;
        uint64_t wakeFrame = 0;
        uint32_t generation = 0;
        bool realtime = false;
        bool live = false;     // started and not yet finished or stopped
        bool running = false;  // inside resume() right now
        bool inUse = false;    // slot taken (until compaction frees it)
    };

    uint32_t Allocate();
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> order_;     // entry indices in start order
    std::vector<uint32_t> freeSlots_;
    uint32_t currentIndex_ = UINT32_MAX;
    int resumeDepth_ = 0;
    bool dirty_ = false;

    static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine
