// Deals the tutorial's two scripted levels: every collection gets the scramble the designer wrote
// for it, so the tutorial plays the same on every run. Level one is dealt on the tap-to-play
// control; level two by the guide pointer's hand-over, with no settings check (no tap starts it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/SFXManager.h"
#include "game/tutorial/TutorialCollection.h"

namespace game {

class TutorialShufflingManager : public engine::Component {
public:
    static inline engine::Ref<TutorialShufflingManager> instance;

    // --- designer data: each word array and its scrambles run parallel, as do the collections ---
    std::vector<std::u16string> levelOneWords;
    std::vector<std::u16string> levelOneShuffledWords;
    std::vector<std::u16string> levelTwoWords;
    std::vector<std::u16string> levelTwoShuffledWords;
    std::vector<engine::Ref<TutorialCollection>> levelOneCollections;
    std::vector<engine::Ref<TutorialCollection>> levelTwoCollections;
    SFXClip shuffleSFX;
    engine::Ref<engine::AnimatedPanel> tapToPlayButton;

    void ShuffleCardsLevelOne();
    void ShuffleCardsLevelTwo();
    int32_t GetCollectionCount() const { return static_cast<int32_t>(levelOneCollections.size()); }
    // A uniformly random permutation of the word, from a freshly seeded generator. The tutorial's
    // deals do not use it.
    std::u16string ShuffleString(const std::u16string& word);

protected:
    void Awake() override { instance = this; }

private:
    void Deal(const std::vector<std::u16string>& words, const std::vector<std::u16string>& scrambles,
              const std::vector<engine::Ref<TutorialCollection>>& collections);
};

}  // namespace game
