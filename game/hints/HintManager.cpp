#include "game/hints/HintManager.h"

#include "engine/ui/UIRect.h"

#include <algorithm>

#include "game/board/Flights.h"
#include "engine/Engine.h"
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
    for (const auto& object : gameObject().scene().objects())
        if (auto* collection = object->GetComponent<Collection>()) collections.emplace_back(collection);
    if (CurrencyManager::Instance) coinArrive_ = CurrencyManager::Instance->OnLastCoinArrive.Connect(this, &HintManager::OnCoinArrive);
}

void HintManager::PlaceHome() {
    const engine::Camera* camera = engine::Camera::main(engine());
    const auto* rect = homeBy ? homeBy->GetComponent<engine::UIRect>() : nullptr;
    if (!camera || !rect || !homeTransform) return;
    const engine::Vector2 screen = (rect->screenMin() + rect->screenMax()) / 2 + homeBeside;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vector3 home{world.x + handTip.x, world.y + handTip.y, 0};
    homeTransform->transform().SetPosition(home);
    PlaceHand(false, {});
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
    const float goal = cardSelected_.connected() || affordable ? 1.0f : 0.0f;
    const float step = atOnce ? 1.0f : kHandFadePerSecond * time().unscaledDeltaTime();
    sprite->color.a = goal > sprite->color.a ? std::min(goal, sprite->color.a + step) : std::max(goal, sprite->color.a - step);
}

void HintManager::GetHint() {
    CurrencyManager* currency = CurrencyManager::Instance.get();
    if (!currency) return;
    if (currency->GetCurrencyAmount(kGameCurrency) < economy.hintPrice) {
        currency->PlayNoCurrencyWarning(kGameCurrency);
        if (refusal) refusal->Refuse();
        return;
    }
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

    ResetValues();
    correctCard = correct;
    incorrectCard = incorrect;
    // One registration per manager: a second request while a hint runs replaces the first.
    if (SwapingManager::instance) cardSelected_ = SwapingManager::instance->OnCardSelected.Connect(this, &HintManager::OnCardSelected);
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnUseHint(engine().activeScene().buildIndex());
    PointAt(*incorrectCard);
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

bool HintManager::GetHintLetters(Collection& collection, char16_t& correctChar, char16_t& wrongChar, int32_t& incorrectCharOrder) {
    correctChar = wrongChar = u'a';
    incorrectCharOrder = 0;
    const std::u16string correct = collection.GetCorrectWord();
    const std::u16string current = collection.GetCurrentWord();
    for (std::size_t i = 0; i < correct.size(); ++i) {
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
            if (card && card->GetChar() == correctChar && k < word.size() && word[k] != correctChar) {
                correct = card;
                break;  // the first of this collection; a later collection's replaces it
            }
        }
    }
}

namespace {
bool InAColumn(const Card& card) {
    const Collection* parent = card.GetParentCollection();
    return parent && !parent->isHorizontal;
}
}  // namespace

engine::Vector3 HintManager::TipOn(const Card& card) const {
    const engine::Vector2 tip = InAColumn(card) ? columnCardTip : rowCardTip;
    return card.transform().position() + engine::Vector3{tip.x, tip.y, 0};
}

void HintManager::PointAt(const Card& card) {
    const bool column = InAColumn(card);
    MovePointer(card.transform().position(), column, column ? columnCardTip : rowCardTip);
}

// Turned a quarter to the left the upright hand points left; its art stays shifted by the turned
// tip, and back by the lead.
void HintManager::PlaceHand(bool turned, engine::Vector2 fingertip) {
    if (!hand) return;
    const engine::Vector2 tip = turned ? engine::Vector2{-handTip.y, handTip.x} : handTip;
    hand->transform().SetLocalPosition({fingertip.x - kPointerLead.x - tip.x, fingertip.y - kPointerLead.y - tip.y, 0});
    hand->transform().SetLocalEulerAngles({0, 0, turned ? 90.0f : 0.0f});
}

void HintManager::MovePointer(engine::Vector3 targetPos, bool turned, engine::Vector2 fingertip) {
    PlaceHand(turned, fingertip);
    StartRoutine(C_MovePointer(targetPos));
}

engine::Routine HintManager::C_MovePointer(engine::Vector3 targetPos) {
    return StraightFlight(time(), pointerTransform, targetPos + kPointerLead, pointerDuration, pointerMovementEasing);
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

void HintManager::StopHint() {
    if (homeTransform) MovePointer(homeTransform->transform().position(), false, {});
    cardSelected_.Disconnect();
}

}  // namespace game
