// The engine's one clock: scaled game time, the frame's delta, the time scale, the fixed physics step,
// and real time kept apart. Front-ends feed it real elapsed time; tests feed it by hand.
#pragma once

#include <cstdint>

namespace engine {

// Waits and timed animations compare times with this tolerance, so that 30 frames of 1/60 s count as
// half a second even though the sum is not exact in binary floating point.
inline constexpr double kTimeEpsilon = 1e-6;
inline bool TimeReached(double now, double target) { return now >= target - kTimeEpsilon; }

class Clock {
public:
    double time() const { return time_; }                  // scaled seconds since start
    float deltaTime() const { return deltaTime_; }         // scaled seconds of this frame
    double realtimeSinceStartup() const { return realTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    uint64_t frameCount() const { return frameCount_; }

    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }

    // Starts a new frame that lasts `realSeconds` of real time.
    void BeginFrame(float realSeconds) {
        ++frameCount_;
        unscaledDeltaTime_ = realSeconds;
        realTime_ += realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        time_ += deltaTime_;
    }

    // The fixed steps due for this frame; each call consumes one.
    bool ConsumeFixedStep() {
        if (fixedDeltaTime_ <= 0) return false;
        if (!TimeReached(time_, fixedTime_ + fixedDeltaTime_)) return false;
        fixedTime_ += fixedDeltaTime_;
        return true;
    }

private:
    double time_ = 0;
    double realTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
