// One letter tile of the word board: shows its letter, reports taps, lays itself out for the
// orientation of its collection, keeps its home slot and draw orders, and plays its own scale and
// hint-marker animations. It holds no game rules.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/WorldText.h"

namespace game {

class Card;
class Collection;

// The tapped card, its index and its world position.
using CardClickEvent = engine::Event<Card&, int32_t, engine::Vector3>;

class Card : public engine::Component {
public:
    CardClickEvent OnCardClick;

    // --- designer data (the card template) ---
    engine::Ref<engine::WorldText> letter;
    // Holds `letter`; its sorting order is the letter's draw order.
    engine::Ref<engine::Canvas> canvas;
    // Element 0: the tap area in a column; element 1: the tap area in a row.
    std::vector<engine::Ref<engine::BoxCollider2D>> colliders;
    engine::Ref<engine::ParticleEffect> poffEffect;

    engine::Ref<engine::GameObject> solutionVTransform;
    engine::Vector3 solutionVOriginalPos{};
    engine::Vector3 solutionVTargetPos{};
    float solutionVAnimationDuration = 0.7f;
    engine::Ref<engine::WorldText> solutionVLetter;
    engine::Ref<engine::CanvasGroup> solutionVCanvasGroup;

    engine::Ref<engine::GameObject> solutionHTransform;
    engine::Vector3 solutionHOriginalPos{};
    engine::Vector3 solutionHTargetPos{};
    float solutionHAnimationDuration = 0.7f;
    engine::Ref<engine::WorldText> solutionHLetter;
    engine::Ref<engine::CanvasGroup> solutionHCanvasGroup;

    // Replaced by the card's own x scale when it first becomes active.
    float originalScale = 1;
    float targetScale = 1.1f;
    float scalingDuration = 0.6f;
    engine::AnimationCurve scalingCurve;

    // --- run time ---
    engine::Ref<Collection> parentCollection;
    int32_t index = 0;
    bool solutionHEnabled = false;
    char16_t value = 0;
    engine::Vector3 cardPosition{};  // world position of the home slot
    engine::RoutineHandle c_cardScale;

    int32_t GetIndex() const { return index; }
    char16_t GetChar() const { return value; }
    Collection* GetParentCollection() const { return parentCollection.get(); }
    // (face sorting order, letter canvas sorting order)
    engine::Vector2 GetOrderLayers() const;
    engine::Vector3 GetCardPosition() const { return cardPosition; }

    void SetTextAllignment(bool isCentred);
    void SetCollider(bool isHorizontal);
    void SetValue(char16_t newValue);
    void SetIndex(int32_t newIndex) { index = newIndex; }
    void SetCardPosition(engine::Vector3 newPosition) { cardPosition = newPosition; }
    void SetParentColelction(Collection& newCollection);
    void IncreaseOrderLayer(int32_t index);
    void SetOrderLayer(int32_t card, int32_t text);
    void DisableColliders();

    void PlayAnimation();
    void StopAnimation();
    void PlayPopUpAnimation();
    void ShowSolution(char16_t letter, bool isHorizontal);
    void HideSolution();

    engine::Routine C_CardScalePlay();
    engine::Routine C_CardScaleStop();
    engine::Routine C_CardPopUp();
    engine::Routine C_CardSoloutionVShow(char16_t letter);
    engine::Routine C_CardSoloutionHShow(char16_t letter);
    engine::Routine C_CardSoloutionHHide();
    engine::Routine C_CardSoloutionVHide();

protected:
    void Start() override;
    void OnTapped() override;

private:
    engine::Routine C_ScaleTowards(float duration, float to, bool limited, bool settle);
    engine::Routine C_SolutionShow(engine::Ref<engine::GameObject> marker, engine::Ref<engine::WorldText> label,
                                   engine::Ref<engine::CanvasGroup> group, engine::Vector3 from, engine::Vector3 to,
                                   float duration, engine::Vector3 showScale, char16_t letter);
    engine::Routine C_SolutionHide(engine::Ref<engine::GameObject> marker, engine::Vector3 showScale);
    void SetFaceOrder(int32_t order);
    void SetLetterOrder(int32_t order);
};

}  // namespace game
