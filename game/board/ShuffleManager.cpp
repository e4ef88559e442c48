/*
 * Pools the letters of all words, shuffles them once and cuts the result into consecutive shares,
 * one per word and as long as that word. Each collection gets its share together with its target
 * word, and the swapper is initialized only after the deal has filled the collections.
 */
#include "game/board/ShuffleManager.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/base/Random.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/SwapingManager.h"

namespace game {
namespace {

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

void ShuffleManager::ShuffleCards() {
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    // This comes after the settings test, so a tap refused there does not use up the level's one
    // deal.
    if (gameStarted) return;
    gameStarted = true;
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(shuffleSFX);
    if (tapToPlayButton && tapToPlayButton->visible()) tapToPlayButton->Hide();

    std::u16string all;
    for (const auto& word : words) all += word;
    std::u16string rest = ShuffleString(all);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t len = words[i].size();
        std::u16string share = rest.substr(0, len);
        // The share leaves the pool even when its word has no collection, so no later word is
        // dealt the same letters.
        rest.erase(0, std::min(len, rest.size()));
        std::size_t blank = 0;
        while (blank < rest.size() && IsWhiteSpace(rest[blank])) ++blank;
        rest.erase(0, blank);
        // A word without a collection has nowhere to go; the others are still dealt.
        if (i < collections.size() && collections[i])
            collections[i]->IntitializeCollection(static_cast<int32_t>(len), share, words[i]);
    }
    if (SwapingManager::instance) SwapingManager::instance->InitializeSwapingManager();
}

std::u16string ShuffleLetters(std::u16string word, engine::Random& random) {
    // Position m - 1 is settled on each pass, and k may equal it, leaving that letter in place.
    // Three letters give 3 * 2 = 6 equally likely outcomes; an empty or one-letter word skips the
    // loop.
    for (std::size_t m = word.size(); m >= 2; --m) {
        const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(m)));
        std::swap(word[k], word[m - 1]);
    }
    return word;
}

std::u16string ShuffleManager::ShuffleString(const std::u16string& word) { return ShuffleLetters(word, engine().random()); }

}  // namespace game
