/*
 * A hint request checks the balance and the board, finds the first wrong letter of the first
 * unfinished collection and a card carrying the needed letter, and only then stores the pair,
 * listens for card picks, moves the pointer and takes the payment. The coin's arrival reveals the
 * solution on the wrong card. The picks come in through OnCardSelected, where hintState tells
 * which one is expected; a wrong first pick or any second pick sends the pointer home and drops
 * the subscription. That subscription doubles as the sign that a hint is running, which keeps the
 * hand visible.
 */
#include "game/hints/HintManager.h"

#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/board/Flights.h"
#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/common/CurrencyId.h"
#include "game/currency/CurrencyManager.h"

namespace game {

void HintManager::Start() {
    PlaceHome();
    if (!refusal && homeBy) refusal = homeBy->GetComponent<HintRefusal>();
    FadeRestingHand(/*atOnce=*/true);  // a level opened with no coins does not flash the hand
    // The scene's collections in scene order, as a search of the scene finds them.
    collections.clear();
    // The order matters to both searches: GetCollection takes the first unfinished entry, while
    // GetHintCards lets a later entry's card win.
    for (const auto& object : gameObject().scene().objects())
        if (auto* collection = object->GetComponent<Collection>()) collections.emplace_back(collection);
    if (CurrencyManager::Instance) coinArrive_ = CurrencyManager::Instance->OnLastCoinArrive.Connect(this, &HintManager::OnCoinArrive);
}

// The button is laid out in screen coordinates and the pointer in the world, so the spot goes
// through the camera. Adding handTip here and drawing the art back by it in AimAtHome puts the
// art's centre on the spot: for a spot at (2, 3) and a handTip of (0, 0.5), the home and fingertip
// are at (2, 3.5) and the art, under an unscaled pointer, is centred at (2, 3).
void HintManager::PlaceHome() {
    const engine::Camera* camera = engine::Camera::main(engine());
    const auto* rect = homeBy ? homeBy->GetComponent<engine::UIRect>() : nullptr;
    if (!camera || !rect || !homeTransform) return;
    const engine::Vector2 screen = (rect->screenMin() + rect->screenMax()) / 2 + homeBeside;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vector3 home{world.x + handTip.x, world.y + handTip.y, 0};
    homeTransform->transform().SetPosition(home);
    PlaceHand(AimAtHome());
    if (pointerTransform)
        pointerTransform->transform().SetPosition({home.x + kPointerLead.x, home.y + kPointerLead.y, pointerTransform->transform().position().z});
}

void HintManager::Update() {
    if (engine().input().GetKeyDown(engine::Key::Space)) GetHint();
    FadeRestingHand(false);
}

void HintManager::FadeRestingHand(bool atOnce) {
    auto* sprite = hand ? hand->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    CurrencyManager* currency = CurrencyManager::Instance.get();
    const bool affordable = !currency || currency->GetCurrencyAmount(kGameCurrency) >= economy.hintPrice;
    // A running hint holds the hand visible even when paying for it left less than the price of
    // another. Without a currency manager the hand stays visible too.
    const float goal = cardSelected_.connected() || affordable ? 1.0f : 0.0f;
    const float step = atOnce ? 1.0f : kHandFadePerSecond * time().unscaledDeltaTime();
    // The min and max stop the fade exactly at the goal. A 0.05 s frame moves alpha by 0.2, so a
    // full fade takes a quarter of a second.
    sprite->color.a = goal > sprite->color.a ? std::min(goal, sprite->color.a + step) : std::max(goal, sprite->color.a - step);
}

// All the checks come before the first change of state, so a request that is turned down leaves a
// running hint as it was.
void HintManager::GetHint() {
    CurrencyManager* currency = CurrencyManager::Instance.get();
    if (!currency) return;
    if (currency->GetCurrencyAmount(kGameCurrency) < economy.hintPrice) {
        currency->PlayNoCurrencyWarning(kGameCurrency);
        if (refusal) refusal->Refuse();
        return;
    }
    // Tested after the balance, so a player short of coins gets the refusal whatever the board's
    // state.
    if (!ShuffleManager::instance || !ShuffleManager::instance->GetGameState()) return;

    // Every word solved, or the first unsolved one already reads right (between a swap's landing
    // and its test): there is nothing to point at, so nothing is charged or reported.
    Collection* collection = GetCollection();
    if (!collection) return;
    char16_t correctChar = u'a', wrongChar = u'a';
    int32_t order = 0;
    if (!GetHintLetters(*collection, correctChar, wrongChar, order)) return;
    engine::Ref<Card> correct, incorrect;
    GetHintCards(*collection, correctChar, wrongChar, order, correct, incorrect);
    if (!correct || !incorrect) return;

    // Must come before the new cards are stored, since it clears both; it also takes a hint that
    // was waiting for its second pick back to the first step.
    ResetValues();
    correctCard = correct;
    incorrectCard = incorrect;
    // One registration per manager: a second request while a hint runs replaces the first.
    if (SwapingManager::instance) cardSelected_ = SwapingManager::instance->OnCardSelected.Connect(this, &HintManager::OnCardSelected);
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnUseHint(engine().activeScene().buildIndex());
    PointAt(*incorrectCard);
    // Reads incorrectCard for the coin's target, so the pair has to be stored by now.
    DeductCurrency();
}

void HintManager::ResetValues() {
    correctCard.Reset();
    incorrectCard.Reset();
    hintState = HintState::ChoosingWrongChar;
}

Collection* HintManager::GetCollection() {
    for (auto& c : collections)
        if (c && !c->IsCompleted()) return c.get();
    return nullptr;
}

// Compares the words place by place and stops at the first difference. For the word "CAT" now
// reading "CTA" it gives place 1, correct letter 'A' and wrong letter 'T'.
bool HintManager::GetHintLetters(Collection& collection, char16_t& correctChar, char16_t& wrongChar, int32_t& incorrectCharOrder) {
    correctChar = wrongChar = u'a';
    incorrectCharOrder = 0;
    const std::u16string correct = collection.GetCorrectWord();
    const std::u16string current = collection.GetCurrentWord();
    for (std::size_t i = 0; i < correct.size(); ++i) {
        // A current word shorter than the correct one counts as wrong from its first missing
        // place, with the null character as the wrong letter.
        const char16_t now = i < current.size() ? current[i] : u'\0';
        if (correct[i] != now) {
            correctChar = correct[i];
            wrongChar = now;
            incorrectCharOrder = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// The wrong card is taken only if it still shows the letter found at that place. The correct card
// comes from any collection, and cannot be the same card because the two letters differ.
void HintManager::GetHintCards(const Collection& collection, char16_t correctChar, char16_t incorrectChar, int32_t incorrectCharOrder,
                               engine::Ref<Card>& correct, engine::Ref<Card>& incorrect) {
    correct.Reset();
    incorrect.Reset();
    const auto position = static_cast<std::size_t>(incorrectCharOrder);
    if (position < collection.cards.size() && collection.cards[position] && collection.cards[position]->GetChar() == incorrectChar)
        incorrect = collection.cards[position];
    for (auto& other : collections) {
        if (!other) continue;
        const std::u16string word = other->GetCorrectWord();
        for (std::size_t k = 0; k < other->cards.size(); ++k) {
            const auto& card = other->cards[k];
            // A card already standing where its own word wants this letter is passed over, so the
            // hint does not pull apart a right place. In "CAT" reading "CTA", the 'A' at place 2
            // qualifies because 'T' belongs there.
            if (card && card->GetChar() == correctChar && k < word.size() && word[k] != correctChar) {
                correct = card;
                break;  // the first of this collection; a later collection's replaces it
            }
        }
    }
}

namespace {
// A card without a parent collection is treated as a row's card.
bool InAColumn(const Card& card) {
    const Collection* parent = card.GetParentCollection();
    return parent && !parent->isHorizontal;
}
}  // namespace

engine::Vector3 HintManager::TipOn(const Card& card) const {
    const engine::Vector2 tip = AimAt(card).pose.tip;
    return card.transform().position() + engine::Vector3{tip.x, tip.y, 0};
}

// The upright hand's art lies back from its fingertip by `handTip`; turned a quarter to the left,
// as it points at a column's card, by that turned.
HintManager::HandAim HintManager::AimAt(const Card& card) const {
    const bool column = InAColumn(card);
    // The art offset is the reverse of the tip's: a handTip of (0.1, 0.5) turned left becomes
    // (-0.5, 0.1), so the art lies at (0.5, -0.1) from the fingertip.
    HandAim aim = column ? HandAim{{columnCardTip, {handTip.y, -handTip.x}}, 90.0f, false, MirrorAxis::Sideways}
                         : HandAim{{rowCardTip, handTip * -1.0f}, 0.0f, false, MirrorAxis::Vertical};
    const auto* sprite = hand ? hand->GetComponent<engine::SpriteRenderer>() : nullptr;
    const std::optional<WorldBox> safe = sprite ? SafeWorld(engine(), {0, 0}) : std::nullopt;
    if (!safe) return aim;
    const engine::Vector3 scale = hand->transform().lossyScale();
    const engine::Vector2 drawn{sprite->size.x * std::fabs(scale.x), sprite->size.y * std::fabs(scale.y)};
    // The quarter turn swaps width and height: art drawn 1 wide and 2 high has half extents of (1,
    // 0.5) beside a column.
    const engine::Vector2 half = (column ? engine::Vector2{drawn.y, drawn.x} : drawn) * 0.5f;
    aim.mirrored = MirrorsAt(*safe, card.transform().position().xy(), aim.pose, half, aim.axis);
    if (aim.mirrored) aim.pose = Mirrored(aim.pose, aim.axis);
    return aim;
}

HintManager::HandAim HintManager::AimAtHome() const { return {{{0, 0}, handTip * -1.0f}}; }

// The pointer stands the lead beyond the shown point, so the lead is taken off again. A tip of (0,
// -0.28) with art at (0, -0.5) gives (-1.2, -0.78).
engine::Vector3 HintManager::HandPlace(const HandAim& aim) const {
    const engine::Vector2 place = aim.pose.tip + aim.pose.art;
    return {place.x - kPointerLead.x, place.y - kPointerLead.y, 0};
}

void HintManager::PointAt(const Card& card) { MovePointer(card.transform().position(), AimAt(card)); }

void HintManager::PlaceHand(const HandAim& aim) {
    if (!hand) return;
    hand->transform().SetLocalPosition(HandPlace(aim));
    MirrorArt(hand->transform(), aim.turn, aim.mirrored, aim.axis);
}

void HintManager::MovePointer(engine::Vector3 targetPos, const HandAim& aim) {
    if (hand) MirrorArt(hand->transform(), aim.turn, aim.mirrored, aim.axis);
    StartRoutine(C_MovePointer(targetPos));
    // C_SlideHand uses the hand before any test of its own, so it must not start without one.
    if (hand) StartRoutine(C_SlideHand(HandPlace(aim)));
}

engine::Routine HintManager::C_MovePointer(engine::Vector3 targetPos) {
    return StraightFlight(time(), pointerTransform, targetPos + kPointerLead, pointerDuration, pointerMovementEasing);
}

// Started with the pointer's glide, on the same clock and curve, so both keep the same pace.
engine::Routine HintManager::C_SlideHand(engine::Vector3 place) {
    const engine::Ref<engine::GameObject> art = hand;
    const engine::Vector3 from = art->transform().localPosition();
    // The callback refers to this routine's own locals, which stay alive while it waits here.
    co_await engine::Tween(time(), pointerDuration, pointerMovementEasing, engine::CurveLimit::Unit, art,
                           [&](float c) { art->transform().SetLocalPosition(from + (place - from) * c); });
    // Ends exactly on the place whatever the curve's last value was; the art is tested again
    // because frames have passed.
    if (art) art->transform().SetLocalPosition(place);
}

void HintManager::DeductCurrency() {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!CurrencyManager::Instance || !incorrectCard || !camera) return;
    CurrencyManager::Instance->DeductCurrency(kGameCurrency, economy.hintPrice, camera->WorldToScreenPoint(incorrectCard->transform().position()),
                                              CoinItem{"hint", "hint"});
}

void HintManager::OnCoinArrive() {
    if (!incorrectCard || !correctCard) return;
    incorrectCard->PlayPopUpAnimation();
    const Collection* parent = incorrectCard->GetParentCollection();
    incorrectCard->ShowSolution(correctCard->GetChar(), parent ? parent->isHorizontal : true);
}

// While the wrong card is awaited, picking it moves the pointer on to the correct card, and
// picking another ends the hint. In the second step any pick ends it, right or wrong.
void HintManager::OnCardSelected(Card& card) {
    if (hintState == HintState::ChoosingWrongChar) {
        if (&card == incorrectCard.get()) {
            if (correctCard) PointAt(*correctCard);
            hintState = HintState::ChoosingCorrectChar;
            incorrectCard->HideSolution();
        } else {
            if (incorrectCard) incorrectCard->HideSolution();
            StopHint();
        }
        return;
    }
    StopHint();
}

// Disconnecting lets FadeRestingHand hide the hand again if the balance is too low. hintState is
// left as it is, for the next request's ResetValues.
void HintManager::StopHint() {
    if (homeTransform) MovePointer(homeTransform->transform().position(), AimAtHome());
    cardSelected_.Disconnect();
}

}  // namespace game
