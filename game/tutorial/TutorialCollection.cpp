#include "game/tutorial/TutorialCollection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/tutorial/TutorialManager.h"

namespace game {
namespace {

// Level one's column leaves a while after its completion, straight down below the screen.
constexpr float kSlideWaitSeconds = 1.1f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideToY = -15;

}  // namespace

void TutorialCollection::IntitializeCollection(int32_t _collectionSize, const std::u16string& _word,
                                               const std::u16string& _correctWord) {
    correctWord = _correctWord;
    DealCards(*this, _collectionSize, _word, cards, [this](TutorialCard& card, engine::Vector3 slot) {
        // A card tapped in mid-air would trade that mid-air point with its partner and the deal's
        // flight would then put it back, leaving the board out of step with its lists.
        card.SetTapsEnabled(false);
        StartRoutine(C_CardMovement(card.transform(), slot, false));
    });
    if (levelOneTutorial && TutorialManager::instance) TutorialManager::instance->NextPointerSpot();
}

std::u16string TutorialCollection::CurrentWord() const {
    std::u16string word;
    for (const auto& card : cards)
        if (card) word += card->GetChar();
    return word;
}

void TutorialCollection::CheckCollection() {
    if (CurrentWord() != correctWord) return;
    // A spelled word's cards are about to fly into the centre and vanish: a card picked now would
    // leave a vanished card in the selection, and a later swap would carry it into a word that
    // could then never be spelled.
    wordSpelled_ = true;
    for (const auto& card : cards)
        if (card) {
            card->SetTapsEnabled(false);
            card->ShowSolved();
        }
    WaveOver(cards);
}

void TutorialCollection::CloseCollection() {
    const engine::Vector3 home = transform().position();
    for (const auto& card : cards)
        if (card) StartRoutine(C_CardMovement(card->transform(), home, true));
}

void TutorialCollection::OnCollectionCompleted() {
    if (collectionCompleted) return;
    PlayCompletionEffects();
    if (levelOneTutorial) {
        const engine::Vector3 at = transform().position();
        StartRoutine(C_CardMovement(transform(), engine::Vector3{at.x, kSlideToY, at.z}, kSlideSeconds, kSlideWaitSeconds));
    }
    collectionCompleted = true;
}

engine::Routine TutorialCollection::C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted) {
    engine::Ref<engine::GameObject> object(card.gameObject());
    co_await C_Move(object, targetPos, cardIntroDuration);
    if (!object) co_return;
    TutorialCard* moved = object->GetComponent<TutorialCard>();
    if (!isCompleted) {
        TutorialCollection* parent = moved ? moved->GetParentCollection() : nullptr;
        if (moved && !(parent && parent->wordSpelled_)) moved->SetTapsEnabled(true);
        co_return;
    }
    object->SetActive(false);
    if (!moved) co_return;
    TutorialCollection* parent = moved->GetParentCollection();
    if (parent && !parent->cards.empty() && parent->cards.back() == moved) OnCollectionCompleted();
}

engine::Routine TutorialCollection::C_CardMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration,
                                                   float afterSeconds) {
    engine::Ref<engine::GameObject> object(moved.gameObject());
    co_await VelmorUtilities::GetWaitForSeconds(afterSeconds);
    co_await C_Move(object, targetPos, duration);
    if (object && TutorialManager::instance) TutorialManager::instance->StartLevelTwo();
}

}  // namespace game
