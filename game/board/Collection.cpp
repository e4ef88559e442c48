#include "game/board/Collection.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/Transform.h"
#include "game/board/TextPopup.h"
#include "game/level/GameLevelManager.h"
#include "game/level/VelmorUtilities.h"

namespace game {
namespace {

constexpr float kWavePulseDuration = 0.3f;
// Absolute scales of the wave pulse, whatever the cards' resting scale.
constexpr engine::Vector3 kWaveFrom{0.7f, 0.7f, 0.7f};
constexpr engine::Vector3 kWaveTo{0.8f, 0.8f, 0.8f};


}  // namespace

void Collection::Start() { OnCollectionCheck.AddListener(this, &Collection::CheckCollection); }

void Collection::OnDestroy() { OnCollectionCheck.RemoveListener(this, &Collection::CheckCollection); }

void Collection::IntitializeCollection(int32_t _collectionSize, const std::u16string& _word, const std::u16string& _correctWord) {
    correctWord = _correctWord;
    if (!cardTemplate) return;
    const engine::Vector3 home = transform().position();
    engine::Vector3 slot = home + engine::Vector3{startOffset.x, startOffset.y, 0};
    const engine::Vector3 scale = mainCardTransform ? mainCardTransform->transform().localScale() : engine::Vector3::one();
    // A share shorter than the size asked for deals what it has rather than reading past its end.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, _collectionSize)), _word.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject& object = engine().Build("Card", cardTemplate, nullptr, &gameObject().scene());
        Card* card = object.GetComponent<Card>();
        if (!card) continue;
        card->SetCollider(isHorizontal);
        card->SetTextAllignment(isHorizontal);
        card->SetValue(_word[i]);
        card->SetParentColelction(*this);
        card->IncreaseOrderLayer(static_cast<int32_t>(i) + 1);
        object.transform().SetPosition(home);
        object.transform().SetLocalScale(scale);
        slot += engine::Vector3{cardsOffset.x, cardsOffset.y, 0};
        // Swaps and steps aside aim at the home, so the card knows it from the start; and it takes no
        // tap until it has landed, or a pick would step its neighbours aside from mid-air.
        card->SetCardPosition(slot);
        card->DisableColliders();
        StartRoutine(C_CardMovement(object.transform(), slot, false));
        cards.emplace_back(card);
    }
}

std::u16string Collection::GetCurrentWord() {
    incorrectWord.clear();
    for (const auto& card : cards)
        if (card) incorrectWord += card->GetChar();
    return incorrectWord;
}

void Collection::CheckCollection() {
    if (GetCurrentWord() != correctWord) return;
    for (const auto& card : cards)
        if (card) card->DisableColliders();
    collectionCompleted = true;
    CollectionWaveAnimation();
}

void Collection::CollectionWaveAnimation() {
    const auto n = static_cast<float>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const float delay = waveAnimationEasing.Evaluate(VelmorUtilities::Remap(static_cast<float>(i), 0, n, 0, 1));
        StartRoutine(C_CollectionWaveAnimation(cards[i]->transform(), delay, i + 1 == cards.size()));
    }
}

void Collection::CloseCollection() {
    const engine::Vector3 home = transform().position();
    for (const auto& card : cards)
        if (card) StartRoutine(C_CardMovement(card->transform(), home, true));
}

void Collection::OnCollectionCompleted() {
    if (collectionClosed) return;
    if (GameLevelManager::instance) GameLevelManager::instance->NextCheckpoint();
    if (textPopup) textPopup->OnPopupText.Invoke(correctWord);
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(collectionCompletedSfx);
    if (confetieParticles) confetieParticles->Play();
    StartRoutine(C_CardScalePlay());
    collectionClosed = true;
}

// --- routines --------------------------------------------------------------------------------------

// Cards are scene objects of their own: a routine that outlives one simply stops moving it.
engine::Routine Collection::C_Move(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration) {
    engine::Ref<Collection> self(this);
    if (!card) co_return;
    const engine::Vector3 from = card->transform().position();
    const engine::Guard guard{card.get(), self.get()};
    co_await engine::Tween(time(), duration, easing, engine::CurveLimit::Unit, guard,
                           [&](float c) { card->transform().SetPosition(from + (targetPos - from) * c); });
    if (!card || !self) co_return;
    card->transform().SetPosition(targetPos);
}

engine::Routine Collection::C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted) {
    engine::Ref<engine::GameObject> object(card.gameObject());
    co_await C_Move(object, targetPos, cardIntroDuration);
    if (!object) co_return;
    Card* moved = object->GetComponent<Card>();
    if (!moved) co_return;
    moved->cardPosition = targetPos;
    Collection* parent = moved->GetParentCollection();
    if (!isCompleted) {
        if (parent && !parent->IsCompleted()) moved->SetCollider(parent->isHorizontal);
        co_return;
    }
    if (parent && !parent->cards.empty() && parent->cards.back() == moved) OnCollectionCompleted();
}

engine::Routine Collection::C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, float duration) {
    return C_Move(engine::Ref<engine::GameObject>(card.gameObject()), targetPos, duration);
}

engine::Routine Collection::C_CardScalePlay() {
    const engine::Vector3 from = transform().localScale();
    const engine::Vector3 to{targetScale, targetScale, targetScale};
    co_await engine::Tween(time(), scalingDuration, scalingCurve, engine::CurveLimit::None, {},
                           [&](float c) { transform().SetLocalScale(from + (to - from) * c); });
}

engine::Routine Collection::C_CollectionWaveAnimation(engine::Transform& card, float afterSeconds, bool isLast) {
    engine::Ref<engine::GameObject> object(card.gameObject());
    co_await VelmorUtilities::GetWaitForSeconds(afterSeconds);
    // A card that goes away mid-pulse leaves the others' timing as it was.
    co_await engine::Tween(time(), kWavePulseDuration, waveScalingCurve, engine::CurveLimit::None, {}, [&](float c) {
        if (object) object->transform().SetLocalScale(kWaveFrom + (kWaveTo - kWaveFrom) * c);
    });
    if (isLast) CloseCollection();
}

}  // namespace game
