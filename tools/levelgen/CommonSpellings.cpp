/*
 * Counts how many other sets of common words can be spelled with exactly the letters of a given
 * set, using words of the same lengths. The constructor files each usable word twice, by its
 * sorted letters and by its length. OtherSets then fills the longer slots by trial from the length
 * lists and finds the last word by looking up the letters left over.
 */
#include "tools/levelgen/CommonSpellings.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "tools/levelgen/LevelGen.h"

namespace levelgen {
namespace {

// A card's place in the counts; -1 for a letter no language deals.
int CardIndex(char32_t c) {
    // These follow a to z, so ö, the second, gets 27, and the counts need 30 places.
    static constexpr char32_t kOwnCards[] = {U'ä', U'ö', U'ü', U'ñ'};
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a');
    for (std::size_t i = 0; i < std::size(kOwnCards); ++i)
        if (kOwnCards[i] == c) return 26 + static_cast<int>(i);
    return -1;
}

}  // namespace

CommonSpellings::CommonSpellings(const std::set<std::string>& commonWords) {
    for (const std::string& word : commonWords) {
        const std::vector<char32_t> cards = CardLetters(word);
        const int length = static_cast<int>(cards.size());
        // Length is counted in cards, not in bytes of the word.
        if (length < kMinLetters || length > kMaxLetters) continue;
        Entry entry{word, {}};
        bool letters = true;
        std::string key;
        for (char32_t c : cards) {
            const int index = CardIndex(c);
            if (index < 0) {
                letters = false;
                break;
            }
            ++entry.counts[static_cast<std::size_t>(index)];
            key += static_cast<char>(index);
        }
        // A word with a letter that has no card is dropped whole, since partial counts would make
        // it match letters it does not spell.
        if (!letters) continue;
        // Sorting gives anagrams one key: "tea" and "ate" both become the indices of a, e, t.
        std::sort(key.begin(), key.end());
        byLetters_[key].push_back(word);
        byLength_[length].push_back(std::move(entry));
    }
}

// With "ate", "tea", "no" and "on" as the common words, the set "tea", "on" has three others:
// "ate" with "no", "ate" with "on", and "tea" with "no". The count stops at atMost.
int CommonSpellings::OtherSets(const std::vector<std::string>& words, int atMost, long steps, bool* searchedAll) const {
    Counts pool{};
    std::vector<int> lengths;
    for (const std::string& w : words) {
        const std::vector<char32_t> cards = CardLetters(w);
        lengths.push_back(static_cast<int>(cards.size()));
        for (char32_t c : cards)
            if (const int index = CardIndex(c); index >= 0) ++pool[static_cast<std::size_t>(index)];
    }
    // Longest first: long words use up the letters soonest and cut the search short.
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    std::vector<std::string> own = words;
    std::sort(own.begin(), own.end());

    auto fits = [](const Counts& need, const Counts& have) {
        for (std::size_t i = 0; i < need.size(); ++i)
            if (need[i] > have[i]) return false;
        return true;
    };
    // Per length, the words the whole pool could give at all.
    std::map<int, std::vector<const Entry*>> candidates;
    for (int length : lengths) {
        if (candidates.count(length)) continue;
        auto& list = candidates[length];
        const auto found = byLength_.find(length);
        if (found == byLength_.end()) continue;
        for (const Entry& e : found->second)
            if (fits(e.counts, pool)) list.push_back(&e);
    }

    int count = 0;
    std::vector<const Entry*> picked;
    // Slots of one length take their words in list order, so each set is met once.
    long stepsLeft = steps;
    std::function<void(std::size_t, std::size_t)> search = [&](std::size_t slot, std::size_t from) {
        if (count >= atMost || stepsLeft <= 0) return;
        const bool sameLength = slot + 1 < lengths.size() && lengths[slot + 1] == lengths[slot];
        if (slot + 1 == lengths.size()) {
            std::string left;
            // Appending in index order yields the same sorted key the constructor built, so the
            // lookup finds words that use up all the remaining letters.
            for (std::size_t k = 0; k < pool.size(); ++k) left.append(pool[k], static_cast<char>(k));
            const auto found = byLetters_.find(left);
            if (found == byLetters_.end()) return;
            const bool afterPrevious = slot > 0 && lengths[slot - 1] == lengths[slot];
            for (const std::string& word : found->second) {
                if (count >= atMost) return;
                // Lists follow the order of the std::set, so comparing the words keeps the slot
                // order here too. An equal word passes, as a set may hold a word twice.
                if (afterPrevious && word < picked.back()->word) continue;
                std::vector<std::string> set{word};
                for (const Entry* e : picked) set.push_back(e->word);
                std::sort(set.begin(), set.end());
                if (set != own) ++count;
            }
            return;
        }
        const auto& list = candidates[lengths[slot]];
        for (std::size_t i = from; i < list.size() && count < atMost && stepsLeft > 0; ++i) {
            --stepsLeft;
            if (!fits(list[i]->counts, pool)) continue;
            // While searching, pool holds the letters not used by picked; the loop after the
            // recursive call must give back exactly what is taken here.
            for (std::size_t k = 0; k < pool.size(); ++k) pool[k] = static_cast<uint8_t>(pool[k] - list[i]->counts[k]);
            picked.push_back(list[i]);
            // The next slot starts at i and not i + 1, so a word can repeat if the letters allow
            // it.
            search(slot + 1, sameLength ? i : 0);
            picked.pop_back();
            for (std::size_t k = 0; k < pool.size(); ++k) pool[k] = static_cast<uint8_t>(pool[k] + list[i]->counts[k]);
        }
    };
    search(0, 0);
    // Reaching atMost counts as settled; a search that uses its last step is reported as not
    // finished.
    if (searchedAll) *searchedAll = count >= atMost || stepsLeft > 0;
    return count;
}

}  // namespace levelgen
