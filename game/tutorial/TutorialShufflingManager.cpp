#include "game/tutorial/TutorialShufflingManager.h"

#include <random>

#include "engine/base/Random.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/ShuffleManager.h"
#include "game/tutorial/TutorialSwapingManager.h"

namespace game {

void TutorialShufflingManager::ShuffleCardsLevelOne() {
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    Deal(levelOneWords, levelOneShuffledWords, levelOneCollections);
}

void TutorialShufflingManager::ShuffleCardsLevelTwo() {
    // Level one's cards stop feeding the swapper before level two's are dealt.
    if (TutorialSwapingManager::instance) TutorialSwapingManager::instance->RemoveListeners();
    Deal(levelTwoWords, levelTwoShuffledWords, levelTwoCollections);
}

void TutorialShufflingManager::Deal(const std::vector<std::u16string>& words, const std::vector<std::u16string>& scrambles,
                                    const std::vector<engine::Ref<TutorialCollection>>& collections) {
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(shuffleSFX);
    if (tapToPlayButton && tapToPlayButton->visible()) tapToPlayButton->Hide();
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A word without a scramble or a collection has nothing to deal or nowhere to go.
        if (i >= scrambles.size() || i >= collections.size() || !collections[i]) continue;
        collections[i]->IntitializeCollection(static_cast<int32_t>(words[i].size()), scrambles[i], words[i]);
    }
    // Finds only the active cards: level one's were deactivated when their column closed.
    if (TutorialSwapingManager::instance) TutorialSwapingManager::instance->InitializeSwapingManager();
}

std::u16string TutorialShufflingManager::ShuffleString(const std::u16string& word) {
    engine::Random random(std::random_device{}());
    return ShuffleLetters(word, random);
}

}  // namespace game
