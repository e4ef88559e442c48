// The level generator's rules: which words may be shipped, how a pack of word levels is drawn
// from them, and how hard a level counts as. The tool (main.cpp) feeds it Debian's word list of a
// language and that language's emoji names of Unicode CLDR; the tests check the shipped packs
// (content/levels.json, content/lang/) with the same rules.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelgen/Letters.h"

namespace levelgen {

// The board's grid (content/levels.json "grid"): rows run along its 7 columns, columns down its 10 rows.
constexpr int kGridColumns = 7, kGridRows = 10;
// A word longer than a row can take stands as a column, its clue in the grid's top row above it.
constexpr int kMinLetters = 3, kMaxLetters = kGridRows - 1;
// Levels are dealt in bands: within a band each level is at least as hard as the one before, and
// each band opens a little easier than the last one closed, so a hard run is followed by relief.
constexpr int kBandLevels = 20;
// And band after band the pack gets harder on average: a band's mean difficulty falls at most this
// far below the one before, the little its easier opening gives back.
constexpr double kBandRelief = 1.0;
// A word played in one level stays out of the next kWordRest levels, so a player who plays on
// keeps meeting new words.
constexpr int kWordRest = 10;

// Input the generator cannot make a pack from: a file that is not what it should be, or words too
// few for the pack asked for. The tool prints the message and exits 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of a word list (one a line) in lower-case cards (Letters.h): names, possessives and
// words with a letter the language deals no card for are left out. English keeps only words of
// letters a-z.
std::set<std::string> ReadWordList(std::string_view text, const LetterRule& letters = *LetterRuleOf("en"));

// The letters of `word` in order: two words are anagrams when their keys agree.
std::string AnagramKey(std::string_view word);

// Every other word of `dictionary` spelled with the letters of `word` (upper or lower case).
std::vector<std::string> AnagramsOf(std::string_view word, const std::set<std::string>& dictionary);

struct Emoji {
    std::string glyph;                  // as CLDR writes it
    std::string subgroup;               // CLDR's label ("animal-mammal"); empty when labels.txt does not list it
    std::string group;                  // "Animals & Nature"
    std::vector<std::string> keywords;  // CLDR's keywords ("apple", "fruit", "red" for the red apple)
};

// The common words of a language without a list of them: the words of `dictionary` that the
// names and keywords of its emoji use, spelled in cards.
std::set<std::string> NamesVocabulary(const std::map<std::string, Emoji>& names, const LetterRule& letters, const std::set<std::string>& dictionary);

// The "tts" name of every emoji in a CLDR annotations file (common/annotations/en.xml), with its
// keywords: name -> emoji. Throws InputError for a file that is not such XML or names no emoji.
std::map<std::string, Emoji> ReadEmojiNames(std::string_view annotationsXml);

// CLDR's emoji labels (common/properties/labels.txt): emoji without variation selectors -> {group, subgroup}.
std::map<std::string, std::pair<std::string, std::string>> ReadEmojiLabels(std::string_view labelsText);
void AttachLabels(std::map<std::string, Emoji>& names, const std::map<std::string, std::pair<std::string, std::string>>& labels);

// The labels of emoji that carry one (AttachLabels' input) by picture: how the names of another
// language get the subgroups English names have.
std::map<std::string, std::pair<std::string, std::string>> SubgroupsByPicture(const std::map<std::string, Emoji>& names);

// Subgroups from a reviewed table (tts name<TAB>subgroup, subgroups.txt) for emoji newer than
// labels.txt, which lists none for them.
void AttachSubgroups(std::map<std::string, Emoji>& names, const std::map<std::string, std::string>& subgroups);

// The reviewed tables in tools/levelgen/: lines of "key<TAB>value" or single words; '#' starts a comment.
std::map<std::string, std::string> ReadTable(std::string_view text);
std::set<std::string> ReadWordSet(std::string_view text);

struct Word {
    std::string word;   // upper-case cards (A-Z, and Ä Ö Ü Ñ where the language deals them)
    std::string clue;   // its emoji
    std::string theme;  // the theme line of its CLDR subgroup; empty for none
};

struct Sources {
    std::set<std::string> dictionary;
    // The words no shipped word may be spelled with the letters of: the dictionary when empty.
    std::set<std::string> readsAs;
    std::map<std::string, Emoji> emojiNames;
    std::map<std::string, std::string> mapped;   // word -> the tts name of its picture, where the name is not the word
    std::set<std::string> excluded;              // reviewed: unkind, or the picture does not say the word
    std::set<std::string> excludedPictures;      // the same, by picture, for every language
    std::map<std::string, std::string> themes;   // CLDR subgroup -> theme line
    std::map<std::string, std::string> lookalikes;  // word or picture -> its kind of picture (lookalikes.txt)
    const LetterRule* letters = LetterRuleOf("en");
    // Where a CLDR name puts the thing it is about: last in English and German ("red apple",
    // "roter Apfel"), first in French, Spanish, Italian and Portuguese ("pomme verte").
    bool headFirst = false;
};

// The kind of picture a player could take for another of its kind ("bird" for BIRD, DOVE and DUCK),
// from lookalikes.txt: "kind<TAB>word word ...". A member may be a picture instead (🐦 🕊 🦆): then
// it is of that kind in whatever language its word is. Words of the kind "hint" look like the hint
// button's own icon and are never shipped.
std::map<std::string, std::string> ReadLookalikes(std::string_view text, const LetterRule& letters = *LetterRuleOf("en"));
// The kind of a word with its clue: the word's own, else its picture's; nullptr for none.
const std::string* LookalikeKind(const std::map<std::string, std::string>& lookalikes, const std::string& word, const std::string& clue);
constexpr std::string_view kHintLookalike = "hint";

// The words a pack may use: in the dictionary, 3 to 9 letters (8 and 9 only as columns), with a picture that says it (an
// emoji whose tts name is the word, the mapped name, or the one emoji whose name holds the word as
// one of its keywords: APPLE for the red apple), that emoji in a subgroup with a theme line, not
// excluded, not like the hint button, and no anagram of another dictionary word. Sorted by word.
std::vector<Word> ShippableWords(const Sources& sources);

struct PlacedWord {
    std::string word;
    std::string clue;
    bool vertical = false;
    int column = 0, row = 0;  // the grid cell of the first letter
};

struct Level {
    std::string theme;
    std::vector<PlacedWord> words;
};

// How hard a level counts as: each word, each card, and a board that mixes rows with columns
// (which asks the eye to read two ways) all add to it.
int Difficulty(int words, int letters, bool mixed);
int Difficulty(const Level& level);

// True when no card of one word stands beside or corner to corner with a card of another, and no
// word's clue cell (before a row's first card, above a column's) lies on a card.
bool KeepsApart(const Level& level);

// The words of a level as one set (sorted, upper case): no two levels of a pack share one.
std::string WordSet(const Level& level);

// True when `clue` is the hint button's own icon, which a clue must never look like.
bool LooksLikeHint(const std::string& clue);

// The first pair of words of `level` whose pictures are one picture or of one kind in
// `lookalikes`; empty when none.
std::pair<std::string, std::string> LookalikePair(const Level& level, const std::map<std::string, std::string>& lookalikes);

// The theme line of a level drawn from every theme, in English.
constexpr std::string_view kMixedTheme = "A bit of everything";

struct PackRules {
    std::map<std::string, std::string> lookalikes;
    // Common words (lower case): of the draws that fit a level, the generator keeps the one whose
    // letters spell the fewest other sets of these words in its slot lengths.
    const std::set<std::string>* commonWords = nullptr;
    // The theme line of the levels drawn from every theme, in the pack's language.
    std::string mixedTheme{kMixedTheme};
    // Levels a word stays out of after it was played: kWordRest.
    int wordRest = kWordRest;
    // A level no word set fills with every word rested so long takes words rested one level less,
    // down to this; kWordRest keeps the rule whole.
    int minWordRest = kWordRest;
};

// `levels` levels from `words`, the same for the same seed. Every slot stays apart from every other
// one (no two cards of different words side by side or corner to corner, no word's clue cell on a
// card: the clue stands before a row's first card and above a column's). No word set comes twice,
// no word comes back within the rules' wordRest levels, and no two pictures of a level are of one kind.
// Levels are dealt band by band, each band around a mean difficulty that climbs through the whole
// pack, and no band's mean falls more than kBandRelief below the one before.
// Throws InputError when the words cannot fill the pack.
std::vector<Level> BuildPack(const std::vector<Word>& words, uint64_t seed, int levels, const PackRules& rules = {});

// `model`'s levels again in other words: each level's words as long as the model's and standing
// the same way, so that level N is as hard in every language. Where no word set fits a level, one
// of the same difficulty in the same band takes its place. Throws InputError as BuildPack does.
std::vector<Level> BuildPackLike(const std::vector<Word>& words, uint64_t seed, const std::vector<Level>& model, const PackRules& rules = {});

// The pack as content/levels.json, with the play area and the grid the game's board uses.
std::string PackJson(const std::vector<Level>& pack);

// A pack written by PackJson (content/levels.json) read back; InputError for a file that is not one.
std::vector<Level> ReadPack(std::string_view json);

}  // namespace levelgen
