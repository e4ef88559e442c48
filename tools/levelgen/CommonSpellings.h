// The other ways a level's letters read: sets of common words, one for each slot length, that use
// every dealt letter once. A player who spells one of them has spelled real words and still not
// solved the level, so the generator prefers levels with none.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace levelgen {

class CommonSpellings {
public:
    static constexpr int kCountAll = 1 << 30;

    // Lower-case card spellings (a-z, ä ö ü ñ); those of 3 to 9 cards are kept.
    explicit CommonSpellings(const std::set<std::string>& commonWords);

    // Tries of one word in one slot a count may take: the letters of seven short words split in
    // more ways than can all be tried.
    static constexpr long kSearchSteps = 200000;

    // How many sets of common words other than `words` itself (lower case) the letters of `words`
    // spell in the same lengths; a set is counted once whatever slot each of its words takes.
    // Counting stops at `atMost`, or after `steps` tries: then `searchedAll` (when given) is false
    // and the count is only the sets found so far.
    int OtherSets(const std::vector<std::string>& words, int atMost = kCountAll, long steps = kSearchSteps,
                  bool* searchedAll = nullptr) const;

private:
    // a-z, then the cards of their own some languages deal: ä ö ü ñ.
    static constexpr std::size_t kCards = 30;
    using Counts = std::array<uint8_t, kCards>;
    struct Entry {
        std::string word;
        Counts counts{};
    };
    std::map<int, std::vector<Entry>> byLength_;
    // The last slot's word is fixed by the letters left: found by their sorted card numbers.
    std::map<std::string, std::vector<std::string>> byLetters_;
};

}  // namespace levelgen
