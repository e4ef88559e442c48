// One word slot of the board, a row or a column of cards that must come to spell its target word:
// deals and lays out its cards, tests its word when asked, and once solved locks, waves and gathers
// its cards and plays its completion effects once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleEffect.h"
#include "game/audio_settings/SFXManager.h"
#include "game/board/Card.h"

namespace game {

class TextPopup;

class Collection : public engine::Component {
public:
    // A request to test this collection now; the collection is its own listener.
    engine::Event<> OnCollectionCheck;
    // Entry i is the card in slot i; their letters in order are the current word.
    std::vector<engine::Ref<Card>> cards;
    bool isHorizontal = true;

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
    // Maps a card's place i / n to the delay, in seconds, of its wave pulse.
    engine::AnimationCurve waveAnimationEasing;
    engine::AnimationCurve waveScalingCurve;
    float cardIntroDuration = 0.5f;
    engine::AnimationCurve easing = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float targetScale = 1.1f;
    float scalingDuration = 0.3f;
    engine::AnimationCurve scalingCurve;

    // --- run time ---
    std::u16string incorrectWord;
    std::u16string correctWord;
    bool collectionCompleted = false;
    bool collectionClosed = false;

    // The deal: one card per letter of `_word`, flying out to its slot. Each card knows that slot
    // as its home from the start and takes taps once it has landed there.
    void IntitializeCollection(int32_t _collectionSize, const std::u16string& _word, const std::u16string& _correctWord);
    bool IsCompleted() const { return collectionCompleted; }
    std::u16string GetCorrectWord() const { return correctWord; }
    // Also kept in `incorrectWord`.
    std::u16string GetCurrentWord();

    // A card's flight to a slot (isCompleted false; the card takes taps again on landing) or back
    // into the collection (true).
    engine::Routine C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted);
    // A timed move along `easing`; the swapper runs these on its own object.
    engine::Routine C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, float duration);
    engine::Routine C_CardScalePlay();
    engine::Routine C_CollectionWaveAnimation(engine::Transform& card, float afterSeconds, bool isLast);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckCollection();
    void CollectionWaveAnimation();
    void CloseCollection();
    void OnCollectionCompleted();
    engine::Routine C_Move(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration);
};

}  // namespace game
