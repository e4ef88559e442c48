/*
 * Drives the tutorial's guide pointer and the start of level two. At first the pointer follows a
 * fixed list of spots, one step for each request. A tap that does not follow it sets offScript_,
 * which is not cleared here, and from then on LateUpdate steers by the state of the board. Both
 * ways pass their aim through Posed, which keeps the hand's art on screen, and record their glides
 * in glides_.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Flights.h"
#include "game/board/HandPose.h"
#include "game/board/SwapSteps.h"
#include "game/common/VelmorUtilities.h"
#include "game/tutorial/GuidePlan.h"
#include "game/tutorial/TutorialCard.h"
#include "game/tutorial/TutorialCollection.h"
#include "game/tutorial/TutorialShufflingManager.h"
#include "game/tutorial/TutorialSwapingManager.h"

namespace game {
namespace {

constexpr float kStraightGlideSeconds = 1.0f;
constexpr float kDealAfterSeconds = 0.3f;
constexpr float kPointerAfterDealSeconds = 0.4f;

}  // namespace

void TutorialManager::NextPointerSpot() {
    if (!offScript_) GlideToNextSpot(Glide::Straight);
}

void TutorialManager::NextPointerSpotDouble() {
    if (!offScript_) GlideToNextSpot(Glide::Arched);
}

bool TutorialManager::Shows(const TutorialCard& card) const {
    // currentPointerTransform is the spot to go to next, so the one shown is the one before it. At
    // 0 the subtraction wraps round, but the check below returns before the value is used.
    const auto shown = static_cast<std::size_t>(currentPointerTransform) - 1;
    if (currentPointerTransform < 1 || shown >= spotCards.size()) return false;
    const SpotCard& spot = spotCards[shown];
    // A spot names a column and a slot, not a card, so whichever card lies there now is the one
    // shown.
    return spot.collection && spot.slot < spot.collection->cards.size() && spot.collection->cards[spot.slot] == &card;
}

void TutorialManager::CardTapped(PointerRequest request, bool followed) {
    // Comes first so that the request below is already ignored when this tap left the script.
    if (!followed) LeaveScript();
    if (request == PointerRequest::Arched)
        NextPointerSpotDouble();
    else if (request == PointerRequest::Straight)
        NextPointerSpot();
}

void TutorialManager::LeaveScript() {
    if (offScript_) return;
    offScript_ = true;
    // The script's glides would fight the hand's own way for the pointer.
    StopGlides();
    // Makes the next LateUpdate start a glide whatever destination_ still holds.
    headingSomewhere_ = false;
}

void TutorialManager::StopGlides() {
    for (const engine::RoutineHandle& glide : glides_) StopRoutine(glide);
    glides_.clear();
}

void TutorialManager::LateUpdate() {
    if (!offScript_ || !pointer) return;
    const Aim aim = OwnWay();
    // Without this check a fresh glide would start every frame and the hand would never finish
    // one.
    if (headingSomewhere_ && engine::ApproxEqual(aim.at, destination_)) return;
    const engine::Vector3 target = Posed(aim);
    StopGlides();
    glides_.push_back(StartRoutine(C_PointerMovement(pointer->transform(), target, kStraightGlideSeconds)));
    // Stores the aim before posing, because that is what the check above compares; a mirrored
    // target differs from it and would restart the glide each frame.
    destination_ = aim.at;
    headingSomewhere_ = true;
}

TutorialManager::Aim TutorialManager::OwnWay() const {
    const TutorialShufflingManager* shuffler = TutorialShufflingManager::instance.get();
    if (!shuffler) return {RestingPlace()};
    // Level two's columns hold cards once it is dealt; until then the hand works on level one.
    bool levelTwo = false;
    // A single column with cards is enough to switch the hand to level two.
    for (const auto& column : shuffler->levelTwoCollections) levelTwo = levelTwo || (column && !column->cards.empty());
    const TutorialSwapingManager* swapper = TutorialSwapingManager::instance.get();
    const engine::Ref<TutorialCard> none;
    // Once a second card is set the pick no longer counts, and the hand plans as if nothing were
    // picked.
    const engine::Ref<TutorialCard>& picked = swapper && !swapper->secondCard ? swapper->firstCard : none;
    const TutorialCard* next = NextGuidedTap(levelTwo ? shuffler->levelTwoCollections : shuffler->levelOneCollections, picked.get());
    const TutorialCollection* column = next ? next->GetParentCollection() : nullptr;
    if (!column) return {RestingPlace()};
    for (std::size_t i = 0; i < column->cards.size(); ++i) {
        if (column->cards[i].get() != next) continue;
        // The card's own slot, not where a flight has it now; lower while it stands stepped down
        // below the picked card.
        const float lowered = StandsAfter(picked, *next) ? kStepAsideDistance : 0.0f;
        // The true marks an aim on a card, which allows Posed to mirror the hand.
        return {column->SlotPosition(i) + engine::Vector3{cardTip.x, cardTip.y - lowered, 0}, true};
    }
    return {RestingPlace()};
}

// Besides returning the target this moves the art and sets mirrored_ and tipRoom_. The arched
// glide reads both, so Posed has to run before it starts.
engine::Vector3 TutorialManager::Posed(Aim aim) {
    engine::GameObject* art = nullptr;
    if (pointer)
        for (engine::Transform* child : pointer->transform().children())
            if (child->gameObject().GetComponent<engine::SpriteRenderer>()) art = &child->gameObject();
    const auto* sprite = art ? art->GetComponent<engine::SpriteRenderer>() : nullptr;
    const std::optional<WorldBox> safe = sprite ? SafeWorld(engine(), {0, 0}) : std::nullopt;
    if (!safe) return aim.at;
    // Saved once, before the art is first moved; read again later, it could be the mirrored place
    // and no longer the hand's own.
    if (!artPlace_) artPlace_ = art->transform().localPosition();
    const engine::Vector3 scale = art->transform().lossyScale();
    // Half the art's size in world units. The absolute value keeps it positive under a negative
    // scale: size 2 at scale -0.5 gives 0.5.
    const engine::Vector2 half{sprite->size.x * std::fabs(scale.x) / 2, sprite->size.y * std::fabs(scale.y) / 2};
    // The spots hold the fingertip; the card's middle lies `cardTip` back from it.
    const HandPose own{cardTip, artPlace_->xy()};
    mirrored_ = aim.onCard && MirrorsAt(*safe, aim.at.xy() - cardTip, own, half, MirrorAxis::Sideways);
    const HandPose pose = mirrored_ ? Mirrored(own, MirrorAxis::Sideways) : own;
    const engine::Vector3 place{pose.art.x, pose.art.y, artPlace_->z};
    art->transform().SetLocalPosition(place);
    MirrorArt(art->transform(), 0, mirrored_, MirrorAxis::Sideways);
    // Where the pointer may be with the whole art still inside the safe box. With the box from -5
    // to 5, half 1 and the art 0.5 to the right, that is -4.5 to 3.5.
    tipRoom_ = WorldBox{safe->min + half - place.xy(), safe->max - half - place.xy()};
    if (!mirrored_) return aim.at;
    // Goes back to the card's middle and out to the mirrored tip: with a tip of 0.3 mirrored to
    // -0.3, an aim at 2.3 becomes 2.0 and then 1.7.
    const engine::Vector2 tip = aim.at.xy() - cardTip + pose.tip;
    return {tip.x, tip.y, aim.at.z};
}

engine::Vector3 TutorialManager::RestingPlace() const {
    // The script's next resting place, or its last.
    const engine::GameObject* place = nullptr;
    // Spots with a collection are on cards and are skipped. If the resting spots are 2 and 5, a
    // current index of 3 gives 5, and so does 6, as the last one found is kept.
    for (std::size_t i = 0; i < pointerTransforms.size() && i < spotCards.size(); ++i) {
        if (spotCards[i].collection || !pointerTransforms[i]) continue;
        place = pointerTransforms[i].get();
        if (static_cast<int32_t>(i) >= currentPointerTransform) break;
    }
    // The pointer itself is the last resort, so it must exist here; LateUpdate checks that before
    // it asks.
    return place ? place->transform().position() : pointer->transform().position();
}

void TutorialManager::GlideToNextSpot(Glide glide) {
    const auto next = static_cast<std::size_t>(currentPointerTransform);
    // A missing spot is refused like an index out of range, and the index does not advance.
    if (currentPointerTransform < 0 || next >= pointerTransforms.size() || !pointerTransforms[next]) {
        engine::Log::Error("tutorial pointer: spot " + std::to_string(currentPointerTransform) + " is out of range (" +
                           std::to_string(pointerTransforms.size()) + " spots); the pointer stays");
        return;
    }
    const bool onCard = next < spotCards.size() && spotCards[next].collection;
    const engine::Vector3 target = Posed({pointerTransforms[next]->transform().position(), onCard});
    if (pointer) {
        // A new glide leaves the running ones be: the one that ends last decides where it rests.
        if (glide == Glide::Arched)
            glides_.push_back(StartRoutine(C_VerticalMovement(pointer->transform(), target, mirrored_ ? -1 : 1)));
        else
            glides_.push_back(StartRoutine(C_PointerMovement(pointer->transform(), target, kStraightGlideSeconds)));
    }
    // Advances as the glide starts, not when it lands, so Shows already answers for the spot being
    // approached.
    ++currentPointerTransform;
}

void TutorialManager::StartLevelTwo() { StartRoutine(C_StartLevelTwo()); }

engine::Routine TutorialManager::C_StartLevelTwo() {
    // Not awaited, so the cards grow while the wait for the deal runs.
    StartRoutine(C_CardScalePlay());
    co_await VelmorUtilities::GetWaitForSeconds(kDealAfterSeconds);
    if (TutorialShufflingManager::instance) TutorialShufflingManager::instance->ShuffleCardsLevelTwo();
    co_await VelmorUtilities::GetWaitForSeconds(kPointerAfterDealSeconds);
    // Does nothing when the player has left the script; LateUpdate then finds level two's columns
    // by their cards.
    NextPointerSpot();
}

engine::Routine TutorialManager::C_CardScalePlay() {
    // Both grow from nothing; the last frame's scale stays.
    const engine::Guard guard{cardOne.get(), cardTwo.get()};
    // The routine stays suspended here until the tween ends, which keeps the callback's reference
    // captures valid.
    co_await engine::Tween(time(), scalingDuration, scalingCurve, engine::CurveLimit::None, guard, [&](float c) {
        const float s = targetScale * c;
        if (cardOne) cardOne->transform().SetLocalScale({s, s, s});
        if (cardTwo) cardTwo->transform().SetLocalScale({s, s, s});
    });
}

engine::Routine TutorialManager::C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration) {
    return StraightFlight(time(), engine::Ref<engine::GameObject>(moved.gameObject()), targetPos, duration, easing);
}

engine::Routine TutorialManager::C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration, float after) {
    // A Ref is held across the wait because the object may be destroyed meanwhile; `moved` is not
    // touched after this line.
    engine::Ref<engine::GameObject> object(moved.gameObject());
    co_await VelmorUtilities::GetWaitForSeconds(after);
    co_await StraightFlight(time(), object, targetPos, duration, easing);
}

engine::Routine TutorialManager::C_VerticalMovement(engine::Transform& pointer, engine::Vector3 targetPos, int32_t dir) {
    // dir picks the side the arc bulges to, -1 for a mirrored hand, and tipRoom_ is the room the
    // last Posed worked out.
    return ArcFlight(time(), engine::Ref<engine::GameObject>(pointer.gameObject()), targetPos, swapingDuration, xCurve, yCurve,
                     {static_cast<float>(dir), 0}, tipRoom_);
}

}  // namespace game
