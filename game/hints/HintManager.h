// The paid hint of a word level: for one coin it finds the first misplaced letter of the first
// unsolved word, points at that card (which shows its wanted letter once the coin lands on it),
// then at a card carrying that letter, and follows the player's two picks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/hints/HintState.h"

namespace game {

class HintManager : public engine::Component {
public:
    static inline engine::Ref<HintManager> instance;
    static constexpr int32_t kHintPrice = 1;

    engine::Ref<engine::GameObject> pointerTransform;
    engine::Ref<engine::GameObject> homeTransform;
    float pointerDuration = 0.4f;
    engine::AnimationCurve pointerMovementEasing = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::Ref<Collection>> collections;
    HintState hintState = HintState::ChoosingWrongChar;
    engine::Ref<Card> correctCard;
    engine::Ref<Card> incorrectCard;

    void GetHint();

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetValues();
    Collection* GetCollection();
    // False when the collection has no misplaced letter.
    bool GetHintLetters(Collection& collection, char16_t& correctChar, char16_t& wrongChar, int32_t& incorrectCharOrder);
    void GetHintCards(const Collection& collection, char16_t correctChar, char16_t incorrectChar, int32_t incorrectCharOrder,
                      engine::Ref<Card>& correct, engine::Ref<Card>& incorrect);
    void MovePointer(engine::Vector3 targetPos);
    engine::Routine C_MovePointer(engine::Vector3 targetPos);
    void DeductCurrency();
    void OnCardSelected(Card& card);
    void OnCoinArrive();
    void StopHint();
};

}  // namespace game
