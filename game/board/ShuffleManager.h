// Starts play in a word level: on the tap-to-play control it shuffles the letters of all the
// level's words together, deals each collection its share and hands the board to the swapper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/SFXManager.h"
#include "game/board/Collection.h"

namespace engine {
class Random;
}

namespace game {

// A uniformly random permutation of the code units of `word`: one backwards Fisher-Yates pass.
std::u16string ShuffleLetters(std::u16string word, engine::Random& random);

class ShuffleManager : public engine::Component {
public:
    static inline engine::Ref<ShuffleManager> instance;

    // The level's target words; collections[i] shows words[i].
    std::vector<std::u16string> words;
    std::vector<engine::Ref<Collection>> collections;
    SFXClip shuffleSFX;
    engine::Ref<engine::AnimatedPanel> tapToPlayButton;
    bool gameStarted = false;

    // The tap-to-play action. It deals once per level: later calls do nothing.
    void ShuffleCards();
    bool GetGameState() const { return gameStarted; }
    int32_t GetCollectionCount() const { return static_cast<int32_t>(collections.size()); }
    // A uniformly random permutation of the code units of `word`, drawn from the engine's generator.
    std::u16string ShuffleString(const std::u16string& word);

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
