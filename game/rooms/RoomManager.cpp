#include "game/rooms/RoomManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/content/Strings.h"
#include "game/common/LevelEvents.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/common/SaveProgress.h"
#include "game/rooms/PurchaseButton.h"

namespace game {

void RoomManager::Awake() {
    instance = this;
    // Parts bought on earlier visits stand in the room from the first frame, their buttons gone.
    for (const auto& button : purchaseButtons) {
        if (!button) continue;
        if (engine().prefs().GetInt(button->PartKey(), 0) != 1) continue;
        if (engine::GameObject* part = button->GetRoomPart()) part->transform().SetLocalScale({1, 1, 1});
        button->gameObject().SetActive(false);
        button->sold = true;
    }
}

void RoomManager::Start() {
    // Wide enough for the count after the last one a 32-bit save can hold.
    const int64_t round = engine().prefs().GetInt(PlayerPrefKeys::GameRound, 0);
    if (roomCounter) roomCounter->SetText(FillSlots(counterLine, {std::to_string(round + 1)}));
    UpdateRoomProgressBar();
    purchased_ = onRoomPartPurchased.Connect(this, &RoomManager::OnRoomPartPurchased);
    if (LevelEvents::current) loadStart_ = LevelEvents::current->OnLoadStart.Connect(this, &RoomManager::OnLevelEnd);
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->EnterRoomEvent(roomNumber);
    // Every part bought but the room not completed: the game was killed between the last
    // purchase's save and the end of its pop-in (or an older build let the player leave first).
    // With nothing left to buy the room would stay as it is for good; it completes now, with its
    // celebration.
    if (AllPartsBought()) OnLevelCompleted();
}

void RoomManager::OnDestroy() {
    purchased_.Disconnect();
    loadStart_.Disconnect();
}

void RoomManager::UpdateRoomProgressBar() {
    soldCount = 0;
    for (const auto& button : purchaseButtons) soldCount += button && button->sold ? 1 : 0;
    // A room without parts is refused by the content check; a stray one shows an empty bar.
    const float fill = purchaseButtons.empty() ? 0.0f : static_cast<float>(soldCount) / static_cast<float>(purchaseButtons.size());
    if (roomProgressFill) roomProgressFill->SetFillAmount(fill);
}

void RoomManager::OnRoomPartPurchased() {
    ++purchasePerVist;
    UpdateRoomProgressBar();
}

void RoomManager::OnLevelEnd() {
    // Leaving while the last part's coins fly or it pops in: the scene goes before the pop-in ends,
    // so the room completes here, before its exit is reported. The level flow saved the store
    // just before this load started; the completion is saved after it.
    if (CompleteRoom()) SaveProgress(engine().prefs(), SaveMoment::RoomCompletedOnLeaving);
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->ExitRoomEvent(roomNumber, purchasePerVist);
}

void RoomManager::PlayAnimation(engine::GameObject& roomObject) { StartRoutine(C_PopAnimation(engine::Ref<engine::GameObject>(roomObject))); }

void RoomManager::NextLevel() {
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    // A second tap while the next level loads is refused by the level flow, so the stored level
    // advances once.
    if (LevelEvents::current) LevelEvents::current->LoadNextLevel();
}

void RoomManager::PlayRoomAnimation() { StartRoutine(C_RoomAnimation()); }

bool RoomManager::AllPartsBought() const {
    if (purchaseButtons.empty()) return false;
    for (const auto& button : purchaseButtons)
        if (button && !button->sold) return false;
    return true;
}

void RoomManager::OnLevelCompleted() {
    if (!CompleteRoom()) return;
    StartRoutine(C_RoomAnimation());
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(completedSFX);
    if (completeBanner) StartRoutine(C_ShowBanner());
}

bool RoomManager::AnyTagShown() const {
    for (const auto& button : purchaseButtons)
        if (button && button->gameObject().activeSelf()) return true;
    return false;
}

engine::Routine RoomManager::C_ShowBanner() {
    // The banner stands on the floor where the tags stood, and a part bought just before the last
    // one may still be counting its coins in when the last one's pop-in completes the room: it
    // waits until every tag has counted down and shrunk away.
    while (AnyTagShown()) co_await engine::NextFrame{};
    if (completeBanner) completeBanner->Show();
}

bool RoomManager::CompleteRoom() {
    // Two pop-ins may end after the bar is full (the last parts bought in quick succession), and a
    // pop-in may end after leaving completed the room: the room completes once, or the
    // completed-room count would grow twice for one room.
    if (completed_ || !AllPartsBought()) return false;
    completed_ = true;
    // This round's part keys are never read again (the next round's keys carry the new count);
    // left in the store they would pile up with every room completed, for good.
    for (const auto& button : purchaseButtons) {
        engine().prefs().DeleteKey(button->PartKey());
        engine().prefs().DeleteKey(button->PriceKey());
    }
    engine().prefs().SetInt(PlayerPrefKeys::CurrentRoom, engine().activeScene().buildIndex() + 1);
    if (LevelEvents::current) LevelEvents::current->IncreaseRound();
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->RoomCompletedEvent(roomNumber);
    return true;
}

engine::Routine RoomManager::C_PopAnimation(engine::Ref<engine::GameObject> roomObject) {
    co_await engine::Tween(time(), partAnimationDuration, partAnimationCurve, engine::CurveLimit::None, roomObject,
                           [&](float c) { roomObject->transform().SetLocalScale(engine::Vector3{1, 1, 1} * c); });
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(unlockSFX);
    if (roomProgressFill && roomProgressFill->fillAmount == 1.0f) OnLevelCompleted();
}

engine::Routine RoomManager::C_RoomAnimation() {
    if (!roomTransform) co_return;
    engine::Transform& room = roomTransform->transform();
    const engine::Vector3 s0 = room.localScale();
    const engine::Vector3 p0 = room.localPosition();
    const engine::Vector3 r0 = room.localEulerAngles();
    co_await engine::Tween(time(), roomAnimationDuration, roomTransform, [&](float f) {
        room.SetLocalScale(s0 + (targetScale - s0) * roomScaleAnimationCurve.Evaluate(f));
        room.SetLocalPosition(p0 + (targetPostion - p0) * roomPositionAnimationCurve.Evaluate(f));
        const engine::Vector3 now = room.localEulerAngles();
        room.SetLocalEulerAngles({now.x, r0.y + (targetRotation.y - r0.y) * roomRotationAnimationCurve.Evaluate(f), now.z});
    });
    if (!roomTransform) co_return;
    room.SetLocalScale(s0);
    room.SetLocalPosition(p0);
    room.SetLocalEulerAngles(r0);
    if (confetiParticles) confetiParticles->Play();
}

}  // namespace game
