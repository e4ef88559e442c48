/*
 * Runs coroutines as routines stepped by frame and time. Each root coroutine takes a slot in
 * entries_, while order_ lists the slots in start order. Start runs the first step at once; later
 * calls to Step resume a slot's leaf, the innermost suspended coroutine, when its wait is over.
 * During a resume, current_ and currentIndex_ tell the awaiters which slot to update. A finished
 * or stopped slot is only marked, and Compact frees it once no resume is in progress.
 */
#include "engine/routine/RoutineScheduler.h"

#include <limits>

namespace engine {

// --- awaiters --------------------------------------------------------------------------------

#ifdef LETTERLOFT_NO_SYMMETRIC_TRANSFER

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    // With steppedByParent set, the parent is still inside its own await_suspend and goes on when
    // that returns false; resuming it from here as well would run it twice.
    if (!promise.continuation || promise.steppedByParent) return;
    // Resumed by the scheduler in a later frame: the parent goes on from here. It may destroy this
    // frame (the child routine ends with the parent's co_await), so nothing of it is read after.
    auto continuation = promise.continuation;
    if (auto* s = RoutineScheduler::Current()) s->SetCurrentLeaf(continuation);
    continuation.resume();
}

bool Routine::ChildAwaiter::await_suspend(co::coroutine_handle<> parent) noexcept {
    auto& promise = child.promise();
    promise.continuation = parent;
    if (auto* s = RoutineScheduler::Current()) s->SetCurrentLeaf(child);
    // Covers only this first resume. A child that completes within it hands control back by
    // returning, so a parent awaiting many children that finish at once does not nest deeper with
    // each.
    promise.steppedByParent = true;
    child.resume();
    promise.steppedByParent = false;
    if (!child.done()) return true;
    // The child is done, so the slot must point at the parent again before it runs on and perhaps
    // waits.
    if (auto* s = RoutineScheduler::Current()) s->SetCurrentLeaf(parent);
    return false;
}

#else

co::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto continuation = h.promise().continuation;
    // A root has nobody waiting for it; the no-op handle returns control to the resume() call in
    // Resume.
    if (!continuation) return co::noop_coroutine();
    if (auto* s = RoutineScheduler::Current()) s->SetCurrentLeaf(continuation);
    return continuation;
}

co::coroutine_handle<> Routine::ChildAwaiter::await_suspend(co::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    if (auto* s = RoutineScheduler::Current()) s->SetCurrentLeaf(child);
    // Returning the handle makes the child run in place of the parent, without growing the stack.
    return child;
}

#endif

void Routine::ChildAwaiter::await_resume() {
    // An exception stored by the child surfaces in the parent at its co_await, where the parent
    // can catch it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void NextFrame::await_suspend(co::coroutine_handle<>) const noexcept {
    // Adding minus infinity to the clock gives a wake time that has always passed, so only the
    // frame number holds the routine back.
    if (auto* s = RoutineScheduler::Current()) s->SuspendCurrent(0, -std::numeric_limits<double>::infinity(), false);
}

void SuspendForSeconds(float seconds, bool realtime) noexcept {
    if (auto* s = RoutineScheduler::Current()) s->SuspendCurrent(0, seconds, realtime);
}

// --- scheduler -------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
    // Finished routines have a null root here, so no frame is destroyed twice.
    for (auto& e : entries_)
        if (e.inUse && e.root) e.root.destroy();
}

void RoutineScheduler::Reserve(std::size_t routines) {
    entries_.reserve(routines);
    order_.reserve(routines);
    freeSlots_.reserve(routines);
}

uint32_t RoutineScheduler::Allocate() {
    if (!freeSlots_.empty()) {
        uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return index;
    }
    entries_.emplace_back();
    return static_cast<uint32_t>(entries_.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner owner) {
    if (!routine.valid() || routine.done()) return {};
    uint32_t index = Allocate();
    Entry& e = entries_[index];
    // From here the entry owns the coroutine frame, and Finish, Compact or the destructor destroys
    // it.
    e.root = routine.release();
    e.leaf = e.root;
    e.owner = owner;
    e.wakeFrame = 0;
    e.wakeTime = 0;
    e.realtime = false;
    e.live = true;
    e.running = false;
    e.inUse = true;
    // Makes handles to the slot's earlier routine stale: if slot 3 was last used at generation 1,
    // it is now at 2, and Stop with {3, 1} does nothing.
    ++e.generation;
    order_.push_back(index);
    // Built before Resume, because the first step may start more routines and grow entries_, which
    // would leave e dangling.
    RoutineHandle handle{index, e.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle || handle.index >= entries_.size()) return;
    Entry& e = entries_[handle.index];
    // A routine that stops itself passes this check too and runs on until it next suspends.
    if (!e.inUse || e.generation != handle.generation || !e.live) return;
    e.live = false;  // the frame goes at the next compaction, never while it is running
    dirty_ = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.index >= entries_.size()) return false;
    const Entry& e = entries_[handle.index];
    // The owner is asked directly, so a routine whose owner has gone reads as ended even before a
    // sweep marks it.
    return e.inUse && e.generation == handle.generation && e.live && e.owner.alive();
}

std::size_t RoutineScheduler::liveCount() const {
    std::size_t n = 0;
    for (uint32_t index : order_) n += entries_[index].live && entries_[index].owner.alive() ? 1 : 0;
    return n;
}

void RoutineScheduler::SuspendCurrent(uint64_t, double seconds, bool realtime) {
    // Outside a resume there is no slot to put to sleep.
    if (currentIndex_ == UINT32_MAX) return;
    Entry& e = entries_[currentIndex_];
    // Never resume in the frame that suspended, even for a zero wait.
    e.wakeFrame = clock_.frameCount() + 1;
    e.realtime = realtime;
    // Turns the delay into a point on the chosen clock: 2 seconds asked at time 5 gives 7, which
    // Step compares with that same clock.
    e.wakeTime = (realtime ? clock_.realtimeSinceStartup() : clock_.time()) + seconds;
}

void RoutineScheduler::SetCurrentLeaf(co::coroutine_handle<> leaf) {
    if (currentIndex_ != UINT32_MAX) entries_[currentIndex_].leaf = leaf;
}

void RoutineScheduler::Resume(uint32_t index) {
    // Resumes nest when a running routine starts another. The outer scheduler and index are put
    // back afterwards, so the outer routine's next wait lands in its own slot.
    RoutineScheduler* previousScheduler = current_;
    uint32_t previousIndex = currentIndex_;
    current_ = this;
    currentIndex_ = index;
    entries_[index].running = true;
    ++resumeDepth_;
    // Copy the handle: the entry vector may grow while the routine runs (it may start routines).
    co::coroutine_handle<> leaf = entries_[index].leaf;
    leaf.resume();
    --resumeDepth_;
    current_ = previousScheduler;
    currentIndex_ = previousIndex;
    Entry& e = entries_[index];
    e.running = false;
    // Comes last because Finish may rethrow; the current routine and the depth are already
    // restored by then. Only the root counts, as a finished child passes control to its parent.
    if (e.root.done()) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    // The error lives in the promise, inside the frame, so it is copied out before destroy. It is
    // rethrown only after the slot is cleared and marked for compaction.
    std::exception_ptr error = e.root.promise().error;
    e.root.destroy();
    e.root = {};
    e.leaf = {};
    e.live = false;
    dirty_ = true;
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::Step() {
    // Dead owners are swept first, so the loop only checks owners when one changed during it.
    if (dirty_ && resumeDepth_ == 0) Compact();
    // Fixed before the loop, so routines appended to order_ during the pass are not visited in it.
    const std::size_t count = order_.size();
    const uint64_t frame = clock_.frameCount();
    const double now = clock_.time();
    const double realNow = clock_.realtimeSinceStartup();
    for (std::size_t k = 0; k < count; ++k) {
        uint32_t index = order_[k];
        Entry& e = entries_[index];
        // A running entry turns up when a routine itself calls Step; resuming a coroutine that is
        // not suspended is undefined behaviour.
        if (!e.live || e.running) continue;
        if (dirty_ && !e.owner.alive()) {
            e.live = false;
            continue;
        }
        if (frame < e.wakeFrame) continue;
        if (!TimeReached(e.realtime ? realNow : now, e.wakeTime)) continue;
        Resume(index);
    }
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    // With a resume in progress, a frame destroyed here might be the one executing, so the work
    // stays pending under dirty_.
    if (!dirty_ || resumeDepth_ > 0) return;
    // Cleared before the sweep, so a Stop made by a destructor in a dying frame marks the
    // scheduler again for the next one.
    dirty_ = false;
    std::size_t out = 0;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        uint32_t index = order_[k];
        Entry& e = entries_[index];
        if (e.live && !e.owner.alive()) e.live = false;
        if (e.live) {
            // Survivors slide forward and keep their start order: with 7 dead, {4, 7, 2} becomes
            // {4, 2} and slot 7 goes to freeSlots_.
            order_[out++] = index;
            continue;
        }
        // Still set for stopped or ownerless routines; Finish has already cleared it for those
        // that ran to their end.
        if (e.root) {
            e.root.destroy();
            e.root = {};
        }
        e.leaf = {};
        e.inUse = false;
        freeSlots_.push_back(index);
    }
    order_.resize(out);
}

}  // namespace engine
