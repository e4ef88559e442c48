// The room of a visit: restores the parts bought on earlier visits, shows the room counter and the
// fill bar, counts the visit's purchases, pops each newly bought part in, and once every part is
// bought completes the room (the next room is stored, the completed-room count grows) with a swing
// and confetti. Its next control leaves for the next word level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "game/audio_settings/SFXManager.h"
#include "game/content/RoomContent.h"
#include "game/rooms/RoomCompleteBanner.h"

namespace game {

class PurchaseButton;

using OnRoomPartPurchased = engine::Event<>;

// Its swing and the parts' pop-in (`roomAnimationDuration` to `roomScaleAnimationCurve`,
// `partAnimationDuration` and `partAnimationCurve`) are designer data kept whole.
class RoomManager : public engine::Component, public RoomMotionTuning {
public:
    static inline engine::Ref<RoomManager> instance;

    std::string roomID;
    int32_t roomNumber = 1;
    ::game::OnRoomPartPurchased onRoomPartPurchased;
    engine::Ref<engine::GameObject> roomTransform;
    std::vector<engine::Ref<PurchaseButton>> purchaseButtons;

    // UI References
    engine::Ref<engine::Image> roomProgressFill;
    engine::Ref<engine::TextLabel> roomCounter;
    std::string counterLine = "Room {0}";  // the room counter's words, in the player's language

    // Room Effects Settings
    engine::Ref<engine::ParticleEffect> confetiParticles;

    // Parts Effects Settings
    SFXClip unlockSFX;

    // The completion moment around the swing: a fanfare, and once the last tag has gone the banner
    // with a glimpse of the next room.
    SFXClip completedSFX;
    engine::Ref<RoomCompleteBanner> completeBanner;

    int32_t soldCount = 0;
    int32_t purchasePerVist = 0;

    // The pop-in of a bought part; `roomObject` is the part.
    void PlayAnimation(engine::GameObject& roomObject);
    void NextLevel();
    void PlayRoomAnimation();

    // True once this visit has completed the room (completion runs once per room).
    bool completed() const { return completed_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnRoomPartPurchased();
    void OnLevelEnd();
    void OnLevelCompleted();
    // The stored side of completion (next room, completed-room count, the round's part keys gone)
    // and its event, once per room; false when the room is not complete or was completed already.
    bool CompleteRoom();
    bool AllPartsBought() const;
    bool AnyTagShown() const;
    void UpdateRoomProgressBar();
    engine::Routine C_PopAnimation(engine::Ref<engine::GameObject> roomObject);
    engine::Routine C_RoomAnimation();
    engine::Routine C_ShowBanner();

    engine::Connection purchased_;
    engine::Connection loadStart_;
    bool completed_ = false;
};

}  // namespace game
