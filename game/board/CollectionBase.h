// What every word slot has, on the word board and on the tutorial's: the designer data of its
// deal, wave and completion, and the code they share: the deal's layout, card flights, the wave
// over the cards, and the completion's checkpoint, popup, sound, confetti and scale-up. The two
// kinds of collection differ in their checks, in how their cards land and in what completion
// leads to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/VelmorUtilities.h"
#include "game/content/BoardContent.h"

namespace game {

class TextPopup;

// Its deal, wave and completion motions (`cardIntroDuration` to `scalingCurve`) are designer data
// kept whole.
class CollectionBase : public engine::Component, public CollectionMotionContent {
public:
    // A request to test this collection now; the collection is its own listener.
    engine::Event<> OnCollectionCheck;

    // --- designer data ---
    // Every dealt card takes this object's local scale.
    engine::Ref<engine::GameObject> mainCardTransform;
    engine::ObjectTemplate cardTemplate;
    // From the collection's position to the point one step before slot 0, and from slot to slot.
    engine::Vector2 startOffset{};
    engine::Vector2 cardsOffset{};
    engine::Ref<engine::ParticleEffect> confetieParticles;
    engine::Ref<TextPopup> textPopup;
    SFXClip collectionCompletedSfx;
    // Shown over the gathered cards once the word is solved, spelling it whole (none in the tutorial).
    engine::Ref<engine::GameObject> solvedBadge;
    // The word's picture beside its cards, if it has one.
    engine::Ref<engine::GameObject> clue;
    // The glow a nudge lights round the slot's plate and cards and round its clue: the buttons' accent.
    engine::Color nudgeColour{0.72f, 0.31f, 0.06f, 1};

    // --- run time ---
    std::u16string correctWord;

    std::u16string GetCorrectWord() const { return correctWord; }

    // Where card i of the deal's layout stands: position + startOffset + (i + 1) * cardsOffset.
    engine::Vector3 SlotPosition(std::size_t i) const {
        const float steps = static_cast<float>(i + 1);
        return transform().position() + engine::Vector3{startOffset.x + cardsOffset.x * steps, startOffset.y + cardsOffset.y * steps, 0};
    }
    // A timed move along `easing`; the swappers run these on their own objects.
    engine::Routine C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, float duration);
    // The collection's own scale-up on completion, with no final value set.
    engine::Routine C_CardScalePlay();
    // One card's bump of the wave, after its delay; the last card's bump closes the collection.
    engine::Routine C_CollectionWaveAnimation(engine::Transform& card, float afterSeconds, bool isLast);
    // Points the player at this slot: its clue (its plate, when it has none) swells and shakes once,
    // and a glow lights round the plate with its cards and round the clue for a little longer. A
    // nudge under way goes on as it is.
    void Nudge();
    bool nudging() const;
    // Puts what the nudge moves back at rest and puts the glow out at once. A word that comes right
    // stops its nudge: its cards gather on the collection's position and its pop scales it from
    // where it is.
    void StopNudge();

protected:
    void Start() override;
    virtual void CheckCollection() = 0;
    virtual void CloseCollection() = 0;

    // The deal's layout: one card per letter, made at the collection's centre with the main card's
    // scale and drawn above the cards before it, then sent off by `fly(card, slot)`. Slot i lies at
    // position + startOffset + (i + 1) * cardsOffset. A word shorter than the size asked for deals
    // what it has rather than reading past its end.
    template <class CardT, class Self, class Fly>
    void DealCards(Self& self, int32_t size, const std::u16string& word, std::vector<engine::Ref<CardT>>& cards, Fly fly);
    // Starts every card's wave bump: card i waits waveAnimationEasing(i / n).
    template <class CardT>
    void WaveOver(const std::vector<engine::Ref<CardT>>& cards);
    // Checkpoint, popup, sound, confetti, the solved badge and the scale-up, in that order.
    void PlayCompletionEffects();
    // A straight flight along `easing` that stops when the card or this collection goes.
    engine::Routine C_Move(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration);

private:
    engine::Routine C_BadgePop();
    engine::Routine C_Nudge(engine::Ref<engine::GameObject> target);
    engine::Routine C_Glow();
    // A copy of `lit`'s sprite in the nudge colour, a margin larger and drawn just under it.
    engine::SpriteRenderer* MakeGlow(engine::GameObject& lit);
    void ShowGlow(float strength);

    engine::RoutineHandle nudge_;
    engine::RoutineHandle glow_;
    std::vector<engine::Ref<engine::SpriteRenderer>> glows_;
    engine::Ref<engine::GameObject> nudged_;
    engine::Vector3 nudgedRestScale_{}, nudgedRestPosition_{};

    engine::Connection collectionCheck_;
};

template <class CardT, class Self, class Fly>
void CollectionBase::DealCards(Self& self, int32_t size, const std::u16string& word, std::vector<engine::Ref<CardT>>& cards, Fly fly) {
    if (!cardTemplate) return;
    const engine::Vector3 home = transform().position();
    engine::Vector3 slot = home + engine::Vector3{startOffset.x, startOffset.y, 0};
    const engine::Vector3 scale = mainCardTransform ? mainCardTransform->transform().localScale() : engine::Vector3::one();
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, size)), word.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject& object = engine().Build("Card", cardTemplate, nullptr, &gameObject().scene());
        CardT* card = object.GetComponent<CardT>();
        if (!card) continue;
        card->SetValue(word[i]);
        card->SetParentColelction(self);
        card->IncreaseOrderLayer(static_cast<int32_t>(i) + 1);
        object.transform().SetPosition(home);
        object.transform().SetLocalScale(scale);
        slot += engine::Vector3{cardsOffset.x, cardsOffset.y, 0};
        fly(*card, slot);
        cards.emplace_back(card);
    }
}

template <class CardT>
void CollectionBase::WaveOver(const std::vector<engine::Ref<CardT>>& cards) {
    const auto n = static_cast<float>(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const float delay = waveAnimationEasing.Evaluate(VelmorUtilities::Remap(static_cast<float>(i), 0, n, 0, 1));
        StartRoutine(C_CollectionWaveAnimation(cards[i]->transform(), delay, i + 1 == cards.size()));
    }
}

}  // namespace game
