#include "game/toolkit/DotsAnimation.h"

#include "game/common/VelmorUtilities.h"

namespace game {

void DotsAnimation::OnEnable() {
    if (dotsText) dotsText->SetText("");
    curDots = 0;
    schedule_ = StartRoutine(C_Repeat());
}

void DotsAnimation::OnDisable() {
    if (schedule_) StopRoutine(schedule_);
    schedule_ = {};
}

engine::Routine DotsAnimation::C_Repeat() {
    // A wait of no time resumes on the next frame, so a zero speed steps once a frame.
    const engine::WaitForSeconds wait = VelmorUtilities::GetWaitForSeconds(speed);
    for (;;) {
        AnimateDots();
        co_await wait;
    }
}

void DotsAnimation::AnimateDots() {
    if (curDots < dotsCount) {
        ++curDots;
        if (dotsText) dotsText->SetText(dotsText->text + ".");
    } else {
        curDots = 0;
        if (dotsText) dotsText->SetText("");
    }
}

}  // namespace game
