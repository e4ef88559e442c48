#include "tools/levelgen/LevelGen.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/base/Utf8.h"
#include "game/scenes/ArtLibrary.h"
#include "tools/levelgen/CommonSpellings.h"

namespace levelgen {
namespace {

// splitmix64: a few lines, the same numbers on every machine and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53) < p; }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Next() % i]);
    }

private:
    uint64_t state_;
};

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        fn(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Lower(std::string_view s) { return LowerCards(s); }
std::string Upper(std::string_view s) { return UpperCards(s); }

std::string Utf8(char32_t c) {
    std::string out;
    engine::AppendUtf8(out, c);
    return out;
}

std::string WithoutVariationSelectors(std::string_view glyph) {
    std::string out;
    for (std::size_t i = 0; i < glyph.size();) {
        const std::size_t start = i;
        if (engine::NextCodePoint(glyph, i) != 0xFE0F) out += glyph.substr(start, i - start);
    }
    return out;
}

// A symbol that shows as text unless asked for its picture (☀, ✂) is asked for its picture.
std::string AsPicture(const std::string& glyph) {
    std::size_t i = 0;
    const char32_t first = glyph.empty() ? 0 : engine::NextCodePoint(glyph, i);
    if (i == glyph.size() && first >= 0x2000 && first < 0x3300) return glyph + Utf8(0xFE0F);
    return glyph;
}

// One code point, with or without its picture selector: a joined sequence (🧜‍♀) would draw as
// two pictures side by side on the board.
bool SinglePicture(std::string_view glyph) {
    int pictures = 0;
    for (std::size_t i = 0; i < glyph.size();)
        if (engine::NextCodePoint(glyph, i) != 0xFE0F) ++pictures;
    return pictures == 1;
}

// How a picture stands among the words of a lookalike table and of a level's kinds.
std::string PictureKey(std::string_view glyph) { return "picture " + WithoutVariationSelectors(glyph); }

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int Letters(const Level& level) {
    int letters = 0;
    for (const auto& w : level.words) letters += CardCount(w.word);
    return letters;
}

bool Mixed(const Level& level) {
    const auto columns = std::count_if(level.words.begin(), level.words.end(), [](const PlacedWord& w) { return w.vertical; });
    return columns > 0 && columns < static_cast<long>(level.words.size());
}

// What a band asks of its levels; the later the band, the more words, the longer and the more
// often some stand as columns.
struct BandRules {
    int minWords, maxWords, minLetters, maxLetters;
    double columnShare;
};

// Seven words is the most the grid holds with every card apart: three rows above four columns of
// four letters.
constexpr int kMaxWords = 7;

BandRules RulesOfBand(int band) {
    if (band == 0) return {2, 3, 3, 4, 0.0};
    return {std::min(4, 2 + band / 4), std::min(kMaxWords, 3 + band / 2), std::min(4, 3 + band / 4), std::min(kMaxLetters, 4 + band / 2),
            std::min(0.6, 0.15 + 0.05 * band)};
}

// The mean difficulty a band is dealt around: a steep climb over the first bands, while a new
// player learns the board, then a gentle one to the end of the pack. Each level lies within
// kBandSpread of it, so a band opens below its mean and closes above it.
constexpr int kRampBands = 9;
constexpr double kBandSpread = 5;

double BandTarget(int band) { return band < kRampBands ? 19 + 3.1 * band : 19 + 3.1 * kRampBands + 0.35 * (band - kRampBands); }

// The cards a column below `rows` rows can take: the rows and a free grid row under each (the
// last one holds the columns' clues), or the top row for the clues when there is no row.
int ColumnRoom(int rows) { return kGridRows - (rows > 0 ? 2 * rows : 1); }

// A column longer than the room below the rows stands as a row instead, if a row can take it; more
// than four columns cannot stand apart on seven grid columns.
void StandAsRows(const std::vector<int>& lengths, std::vector<bool>& vertical) {
    for (bool changed = true; changed;) {
        changed = false;
        const int rows = static_cast<int>(std::count(vertical.begin(), vertical.end(), false));
        const int columns = static_cast<int>(vertical.size()) - rows;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (vertical[i] && lengths[i] <= kGridColumns && (lengths[i] > ColumnRoom(rows) || columns > 4)) {
                vertical[i] = false;
                changed = true;
                break;
            }
        }
    }
}

// Rows stacked from the top with a free grid row between them, each about centred; columns below
// the last row (their clue in the free row), spread over the width. Empty when the words do not fit.
std::vector<PlacedWord> LayOut(const std::vector<const Word*>& words, std::vector<bool> vertical, Random& random) {
    std::vector<int> lengths;
    for (const Word* w : words) lengths.push_back(CardCount(w->word));
    StandAsRows(lengths, vertical);
    const int rows = static_cast<int>(std::count(vertical.begin(), vertical.end(), false));
    const int columns = static_cast<int>(words.size()) - rows;
    if (2 * rows - 1 > kGridRows || columns > 4) return {};
    static const std::vector<std::vector<int>> spreads[] = {{{}}, {{3}, {2}, {4}}, {{1, 5}, {2, 5}, {1, 4}}, {{0, 3, 6}, {1, 3, 5}}, {{0, 2, 4, 6}}};
    const auto& choices = spreads[columns];
    const std::vector<int>& xs = choices[random.Next() % choices.size()];

    std::vector<PlacedWord> placed;
    int row = 0, column = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PlacedWord p{words[i]->word, words[i]->clue, vertical[i], 0, 0};
        const int length = CardCount(p.word);
        if (!p.vertical) {
            const int centred = (kGridColumns - length) / 2;
            p.column = std::clamp(centred + random.Between(-1, 1), 0, kGridColumns - length);
            p.row = 2 * row++;
        } else {
            p.column = xs[static_cast<std::size_t>(column++)];
            p.row = rows > 0 ? 2 * rows : 1;
        }
        placed.push_back(std::move(p));
    }
    // The whole board about centred on the grid's height.
    int bottom = 0;
    for (const PlacedWord& p : placed) bottom = std::max(bottom, p.row + (p.vertical ? CardCount(p.word) : 1));
    const int shift = (kGridRows - bottom) / 2;
    for (PlacedWord& p : placed) p.row += shift;
    // Rows first in the file, top to bottom, then the columns left to right.
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedWord& a, const PlacedWord& b) {
        return a.vertical != b.vertical ? !a.vertical : a.vertical ? a.column < b.column : a.row < b.row;
    });
    return placed;
}

}  // namespace

std::set<std::string> ReadWordList(std::string_view text, const LetterRule& letters) {
    std::set<std::string> words;
    ForEachLine(text, [&](std::string_view line) {
        if (auto cards = CardSpelling(letters, Trim(line))) words.insert(std::move(*cards));
    });
    return words;
}

std::string AnagramKey(std::string_view word) {
    std::string key = Lower(word);
    std::sort(key.begin(), key.end());
    return key;
}

std::vector<std::string> AnagramsOf(std::string_view word, const std::set<std::string>& dictionary) {
    const std::string self = Lower(word), key = AnagramKey(word);
    std::vector<std::string> out;
    for (const std::string& other : dictionary)
        if (other.size() == self.size() && other != self && AnagramKey(other) == key) out.push_back(other);
    return out;
}

std::map<std::string, Emoji> ReadEmojiNames(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) throw InputError(std::string("not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")");
    // CLDR gives each emoji two annotations: its keywords ("apple | fruit | red") and its name.
    std::map<std::string, std::string> nameOf;
    std::map<std::string, std::vector<std::string>> keywordsOf;
    for (const pugi::xml_node annotation : document.child("ldml").child("annotations").children("annotation")) {
        const std::string glyph = annotation.attribute("cp").value();
        const std::string_view text = annotation.text().get();
        if (glyph.empty()) continue;
        if (std::string_view(annotation.attribute("type").value()) == "tts") {
            nameOf[glyph] = std::string(Trim(text));
            continue;
        }
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t bar = std::min(text.find('|', start), text.size());
            const std::string_view keyword = Trim(text.substr(start, bar - start));
            if (!keyword.empty()) keywordsOf[glyph].emplace_back(keyword);
            start = bar + 1;
        }
    }
    if (nameOf.empty()) throw InputError("no emoji names (<ldml><annotations><annotation type=\"tts\">)");
    std::map<std::string, Emoji> names;
    for (auto& [glyph, name] : nameOf) names.emplace(name, Emoji{glyph, {}, {}, std::move(keywordsOf[glyph])});
    return names;
}

std::set<std::string> NamesVocabulary(const std::map<std::string, Emoji>& names, const LetterRule& letters, const std::set<std::string>& dictionary) {
    std::set<std::string> words;
    auto add = [&](std::string text) {
        // Words end at spaces and at the marks between them ("arc-en-ciel", "l’infini", "Käse,").
        for (std::size_t at; (at = text.find("’")) != std::string::npos;) text.replace(at, std::string_view("’").size(), " ");
        std::string word;
        auto flush = [&] {
            const auto cards = CardSpelling(letters, word);
            if (cards && dictionary.count(*cards)) words.insert(*cards);
            else if (auto lower = CardSpelling(letters, Lower(word)); lower && dictionary.count(*lower)) words.insert(*lower);
            word.clear();
        };
        for (char c : text) {
            if (c == ' ' || c == '-' || c == ',' || c == '.' || c == '\'' || c == '(' || c == ')' || c == ':') flush();
            else word += c;
        }
        flush();
    };
    for (const auto& [name, emoji] : names) {
        add(name);
        for (const std::string& keyword : emoji.keywords) add(keyword);
    }
    return words;
}

std::map<std::string, std::pair<std::string, std::string>> ReadEmojiLabels(std::string_view text) {
    std::map<std::string, std::pair<std::string, std::string>> labels;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.front() != '[') return;
        const auto close = line.find("]");
        const auto first = line.find(';', close), second = line.find(';', first + 1);
        if (close == std::string_view::npos || first == std::string_view::npos || second == std::string_view::npos) return;
        const std::pair<std::string, std::string> label{std::string(Trim(line.substr(first + 1, second - first - 1))),
                                                        std::string(Trim(line.substr(second + 1)))};
        const std::string_view set = line.substr(1, close - 1);
        for (std::size_t i = 0; i < set.size();) {
            if (set[i] == '{') {
                const auto end = set.find('}', i);
                if (end == std::string_view::npos) break;
                labels.emplace(WithoutVariationSelectors(set.substr(i + 1, end - i - 1)), label);
                i = end + 1;
                continue;
            }
            const char32_t from = engine::NextCodePoint(set, i);
            char32_t to = from;
            if (i < set.size() && set[i] == '-') {
                ++i;
                to = engine::NextCodePoint(set, i);
            }
            for (char32_t c = from; c <= to && c - from < 4096; ++c) labels.emplace(Utf8(c), label);
        }
    });
    return labels;
}

void AttachLabels(std::map<std::string, Emoji>& names, const std::map<std::string, std::pair<std::string, std::string>>& labels) {
    for (auto& [name, emoji] : names) {
        const auto found = labels.find(WithoutVariationSelectors(emoji.glyph));
        if (found == labels.end()) continue;
        emoji.group = found->second.first;
        emoji.subgroup = found->second.second;
    }
}

std::map<std::string, std::pair<std::string, std::string>> SubgroupsByPicture(const std::map<std::string, Emoji>& names) {
    std::map<std::string, std::pair<std::string, std::string>> labels;
    for (const auto& [name, emoji] : names)
        if (!emoji.subgroup.empty()) labels.emplace(WithoutVariationSelectors(emoji.glyph), std::pair{emoji.group, emoji.subgroup});
    return labels;
}

void AttachSubgroups(std::map<std::string, Emoji>& names, const std::map<std::string, std::string>& subgroups) {
    for (const auto& [name, subgroup] : subgroups) {
        const auto found = names.find(name);
        if (found != names.end() && found->second.subgroup.empty()) found->second.subgroup = subgroup;
    }
}

std::map<std::string, std::string> ReadTable(std::string_view text) {
    std::map<std::string, std::string> table;
    ForEachLine(text, [&](std::string_view line) {
        line = Trim(line.substr(0, line.find('#')));
        const auto tab = line.find('\t');
        if (line.empty() || tab == std::string_view::npos) return;
        table.emplace(std::string(Trim(line.substr(0, tab))), std::string(Trim(line.substr(tab + 1))));
    });
    return table;
}

std::set<std::string> ReadWordSet(std::string_view text) {
    std::set<std::string> words;
    ForEachLine(text, [&](std::string_view line) {
        line = Trim(line.substr(0, line.find('#')));
        if (!line.empty()) words.emplace(Lower(line));
    });
    return words;
}

std::map<std::string, std::string> ReadLookalikes(std::string_view text, const LetterRule& letters) {
    std::map<std::string, std::string> kindOf;
    for (const auto& [kind, members] : ReadTable(text)) {
        std::istringstream words(members);
        for (std::string word; words >> word;) {
            const auto cards = CardSpelling(letters, Lower(word));
            kindOf[cards ? *cards : PictureKey(word)] = kind;
        }
    }
    return kindOf;
}

const std::string* LookalikeKind(const std::map<std::string, std::string>& lookalikes, const std::string& word, const std::string& clue) {
    auto found = lookalikes.find(Lower(word));
    if (found == lookalikes.end()) found = lookalikes.find(PictureKey(clue));
    return found == lookalikes.end() ? nullptr : &found->second;
}

std::vector<Word> ShippableWords(const Sources& s) {
    const LetterRule& letters = *s.letters;
    // A keyword names its picture when it is the head word of the emoji's own name, the thing the
    // name is about ("apple" of "red apple", not "red"; "pomme" of "pomme verte"); one that
    // several names end in ("tree") says no one picture, unless mapped.
    std::map<std::string, const Emoji*> named;
    std::set<std::string> ambiguous;
    for (const auto& [name, emoji] : s.emojiNames) {
        const auto space = s.headFirst ? name.find(' ') : name.find_last_of(' ');
        if (space == std::string::npos) continue;
        const std::string head = s.headFirst ? name.substr(0, space) : name.substr(space + 1);
        if (!CardSpelling(letters, head) || std::find(emoji.keywords.begin(), emoji.keywords.end(), head) == emoji.keywords.end()) continue;
        if (!named.emplace(head, &emoji).second) ambiguous.insert(head);
    }
    // Candidates as the names and tables write them: "pêche", "Hund".
    std::set<std::string> candidates;
    for (const auto& [name, emoji] : s.emojiNames)
        if (CardSpelling(letters, name)) candidates.insert(name);
    for (const auto& [word, name] : s.mapped) candidates.insert(word);
    for (const auto& [word, emoji] : named)
        if (!ambiguous.count(word)) candidates.insert(word);
    std::set<std::string> excluded;
    for (const std::string& word : s.excluded)
        if (const auto cards = CardSpelling(letters, word)) excluded.insert(*cards);
    // Spelled in cards, two words may meet ("pêche" the peach, "péché" the sin): the first picture
    // found keeps it, and a second one says the word is no one picture.
    std::map<std::string, Word> byCards;
    std::set<std::string> twoPictures;
    for (const std::string& native : candidates) {
        const auto spelled = CardSpelling(letters, native);
        if (!spelled) continue;
        const std::string& word = *spelled;
        const int length = CardCount(word);
        if (length < kMinLetters || length > kMaxLetters) continue;
        if (!s.dictionary.count(word) || excluded.count(word)) continue;
        const Emoji* emoji = nullptr;
        if (const auto mapped = s.mapped.find(native); mapped != s.mapped.end()) {
            const auto found = s.emojiNames.find(mapped->second);
            if (found != s.emojiNames.end()) emoji = &found->second;
        } else if (const auto found = s.emojiNames.find(native); found != s.emojiNames.end()) {
            emoji = &found->second;
        } else if (const auto keyword = named.find(native); keyword != named.end()) {
            emoji = keyword->second;
        }
        if (!emoji || !SinglePicture(emoji->glyph) || LooksLikeHint(emoji->glyph)) continue;
        if (s.excludedPictures.count(WithoutVariationSelectors(emoji->glyph))) continue;
        const std::string* kind = LookalikeKind(s.lookalikes, word, emoji->glyph);
        if (kind && *kind == kHintLookalike) continue;
        const auto theme = s.themes.find(emoji->subgroup);
        if (theme == s.themes.end()) continue;
        if (!AnagramsOf(word, s.readsAs.empty() ? s.dictionary : s.readsAs).empty()) continue;
        const auto [at, fresh] = byCards.emplace(word, Word{Upper(word), AsPicture(emoji->glyph), theme->second});
        if (!fresh && WithoutVariationSelectors(at->second.clue) != WithoutVariationSelectors(emoji->glyph)) twoPictures.insert(word);
    }
    std::vector<Word> out;
    for (auto& [word, w] : byCards)
        if (!twoPictures.count(word)) out.push_back(std::move(w));
    return out;
}

bool KeepsApart(const Level& level) {
    auto cards = [](const PlacedWord& w) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < CardCount(w.word); ++i)
            cells.emplace_back(w.column + (w.vertical ? 0 : i), w.row + (w.vertical ? i : 0));
        return cells;
    };
    for (std::size_t a = 0; a < level.words.size(); ++a) {
        const PlacedWord& wa = level.words[a];
        const std::pair<int, int> clue{wa.column - (wa.vertical ? 0 : 1), wa.row - (wa.vertical ? 1 : 0)};
        for (std::size_t b = 0; b < level.words.size(); ++b) {
            if (a == b) continue;
            for (const auto& [x, y] : cards(level.words[b])) {
                if (clue == std::pair{x, y}) return false;
                for (const auto& [u, v] : cards(wa))
                    if (std::abs(u - x) <= 1 && std::abs(v - y) <= 1) return false;
            }
        }
    }
    return true;
}

int Difficulty(int words, int letters, bool mixed) { return 4 * words + letters + (mixed ? 3 : 0); }

int Difficulty(const Level& level) { return Difficulty(static_cast<int>(level.words.size()), Letters(level), Mixed(level)); }

std::string WordSet(const Level& level) {
    std::vector<std::string> words;
    for (const PlacedWord& w : level.words) words.push_back(Upper(w.word));
    std::sort(words.begin(), words.end());
    std::string set;
    for (const std::string& w : words) set += (set.empty() ? "" : " ") + w;
    return set;
}

bool LooksLikeHint(const std::string& clue) {
    static const std::string hint = WithoutVariationSelectors(game::ArtLibrary::Describe("icon_hint").glyph);
    return WithoutVariationSelectors(clue) == hint;
}

std::pair<std::string, std::string> LookalikePair(const Level& level, const std::map<std::string, std::string>& lookalikes) {
    std::map<std::string, std::string> seen;  // kind, or the picture itself -> the level's word of it
    for (const PlacedWord& w : level.words) {
        const auto [same, freshPicture] = seen.emplace(PictureKey(w.clue), w.word);
        if (!freshPicture) return {same->second, w.word};
        const std::string* kind = LookalikeKind(lookalikes, w.word, w.clue);
        if (!kind) continue;
        const auto [at, fresh] = seen.emplace(*kind, w.word);
        if (!fresh) return {at->second, w.word};
    }
    return {};
}

namespace {

// A level before its words: how long each is and which stand as columns. Its difficulty is known
// from this alone, so a band is put in order before any word is chosen, and the rest between a
// word's levels is counted in the order they are played.
struct Shape {
    std::vector<int> lengths;
    std::vector<bool> vertical;
    bool everyTheme = false;  // drawn from every word: few themes have long words enough to fill it
    int Difficulty() const {
        const int columns = static_cast<int>(std::count(vertical.begin(), vertical.end(), true));
        return levelgen::Difficulty(static_cast<int>(lengths.size()), std::accumulate(lengths.begin(), lengths.end(), 0),
                                    columns > 0 && columns < static_cast<int>(lengths.size()));
    }
};

bool Fits(const Shape& shape) {
    const int rows = static_cast<int>(std::count(shape.vertical.begin(), shape.vertical.end(), false));
    const int columns = static_cast<int>(shape.lengths.size()) - rows;
    if (columns > 4 || 2 * rows - 1 > kGridRows) return false;
    for (std::size_t i = 0; i < shape.lengths.size(); ++i)
        if (shape.lengths[i] > (shape.vertical[i] ? ColumnRoom(rows) : kGridColumns)) return false;
    return true;
}

// The rows first, then the columns, each column no longer than the room below the rows: a word
// too long for a row can only be a column. A draw that cannot stand on the grid is drawn again.
Shape DrawShape(const BandRules& rules, Random& random) {
    for (;;) {
        Shape shape;
        const int count = random.Between(rules.minWords, rules.maxWords);
        int columns = 0;
        for (int i = 0; i < count; ++i) columns += random.Chance(rules.columnShare) ? 1 : 0;
        columns = std::min(columns, 4);  // more cannot stand apart on seven grid columns
        const int rows = count - columns;
        const int longest = std::min(rules.maxLetters, ColumnRoom(rows));
        if (2 * rows - 1 > kGridRows || (columns > 0 && longest < rules.minLetters)) continue;
        for (int i = 0; i < count; ++i) {
            const bool column = i >= rows;
            shape.lengths.push_back(random.Between(rules.minLetters, column ? longest : std::min(rules.maxLetters, kGridColumns)));
            shape.vertical.push_back(column);
        }
        if (Fits(shape)) return shape;
    }
}

// A shape of the band within kBandSpread of its target; the nearest of many draws if none is.
Shape DrawBandShape(int band, Random& random) {
    const BandRules rules = RulesOfBand(band);
    const double target = BandTarget(band);
    Shape nearest = DrawShape(rules, random);
    for (int draw = 0; draw < 5000 && std::abs(nearest.Difficulty() - target) > kBandSpread; ++draw) {
        Shape shape = DrawShape(rules, random);
        if (std::abs(shape.Difficulty() - target) < std::abs(nearest.Difficulty() - target)) nearest = std::move(shape);
    }
    return nearest;
}

// Words too long for a row stand only as columns under no row. Once the climb is over, each band
// opens on such a level, four long columns, so that the long words are played too.
Shape TallShape(Random& random) {
    Shape shape;
    for (int i = 0; i < 4; ++i) {
        shape.lengths.push_back(random.Between(kGridColumns + 1, kMaxLetters));
        shape.vertical.push_back(true);
    }
    shape.everyTheme = true;
    return shape;
}

double MeanDifficulty(const std::vector<Shape>& shapes) {
    double sum = 0;
    for (const Shape& shape : shapes) sum += shape.Difficulty();
    return sum / static_cast<double>(shapes.size());
}

// Fills shapes with words, level after level, keeping what the pack has played so far.
class PackFiller {
public:
    PackFiller(const std::vector<Word>& words, const PackRules& rules, Random& random) : rules_(rules), rest_(rules.wordRest), random_(random) {
        for (const Word& w : words) {
            all_.push_back(&w);
            byTheme_[w.theme].push_back(&w);
        }
        if (rules.commonWords) spellings_ = std::make_unique<CommonSpellings>(*rules.commonWords);
    }

    // Levels a word played now stays out of.
    void SetRest(int rest) { rest_ = rest; }

    // The level played at `index`: the least played theme that can fill the shape, else words of
    // every theme. Of a few draws the one whose letters spell the fewest other common word sets is
    // kept. False when no draw fits.
    bool Fill(const Shape& shape, int index, Level& level) {
        std::vector<std::string> themes;
        // Every kMixedEvery-th level draws from every word, the least played first: words whose
        // theme seldom fills a level (one face a level, one hand) are played too.
        if ((index + 1) % kMixedEvery != 0 && !shape.everyTheme) {
            for (const auto& [theme, members] : byTheme_) themes.push_back(theme);
            random_.Shuffle(themes);
            std::stable_sort(themes.begin(), themes.end(), [&](const auto& a, const auto& b) { return themeUses_[a] < themeUses_[b]; });
        }
        themes.push_back(rules_.mixedTheme);
        for (const std::string& theme : themes) {
            const auto& pool = theme == rules_.mixedTheme ? all_ : byTheme_[theme];
            int best = -1;
            std::vector<const Word*> bestWords;
            for (int draw = 0; draw < kDraws && best != 0; ++draw) {
                std::vector<const Word*> chosen;
                if (!Draw(shape, index, pool, chosen)) {
                    if (draw == 0) break;  // this theme cannot fill the shape at all
                    continue;
                }
                const int others = OtherSets(chosen, best);
                if (best < 0 || others < best) {
                    best = others;
                    bestWords = chosen;
                }
            }
            if (best < 0) continue;
            level = {theme, LayOut(bestWords, shape.vertical, random_)};
            for (const Word* w : bestWords) {
                ++wordUses_[w];
                lastPlayed_[w] = index;
            }
            ++themeUses_[theme];
            sets_.insert(WordSet(level));
            return true;
        }
        return false;
    }

private:
    static constexpr int kDraws = 6;
    static constexpr int kMixedEvery = 10;
    // Past a few other sets a draw is as bad as any: counting stops there.
    static constexpr int kOtherSetsAtMost = 10;

    bool Rested(const Word* w, int index) const {
        const auto last = lastPlayed_.find(w);
        return last == lastPlayed_.end() || index - last->second > rest_;
    }

    // One word for each length of the shape from `pool`, the least played first: rested, no word
    // the start of another (EYE beside EYES reads as one word twice), no two pictures of one kind,
    // and a set the pack has not played.
    bool Draw(const Shape& shape, int index, const std::vector<const Word*>& pool, std::vector<const Word*>& chosen) {
        std::vector<const Word*> order = pool;
        random_.Shuffle(order);
        std::stable_sort(order.begin(), order.end(), [&](const Word* a, const Word* b) { return wordUses_[a] < wordUses_[b]; });
        std::set<std::string> kinds;
        for (int length : shape.lengths) {
            const Word* pick = nullptr;
            for (const Word* w : order) {
                if (CardCount(w->word) != length || !Rested(w, index)) continue;
                if (std::find(chosen.begin(), chosen.end(), w) != chosen.end()) continue;
                const bool related = std::any_of(chosen.begin(), chosen.end(), [&](const Word* c) {
                    return c->word.rfind(w->word, 0) == 0 || w->word.rfind(c->word, 0) == 0;
                });
                const std::string* kind = LookalikeKind(rules_.lookalikes, w->word, w->clue);
                const std::string picture = PictureKey(w->clue);
                if (related || kinds.count(picture) || (kind && kinds.count(*kind))) continue;
                pick = w;
                kinds.insert(picture);
                if (kind) kinds.insert(*kind);
                break;
            }
            if (!pick) return false;
            chosen.push_back(pick);
        }
        Level probe;
        for (const Word* w : chosen) probe.words.push_back({w->word, w->clue, false, 0, 0});
        if (!sets_.count(WordSet(probe))) return true;
        // The set was played already: one draw more, the first pick moved to the back.
        chosen.clear();
        return false;
    }

    // Other sets the words' letters spell, counted up to `atMost` (kOtherSetsAtMost when negative).
    // Letters split in too many ways to try them all count as the most: they may spell anything.
    int OtherSets(const std::vector<const Word*>& chosen, int atMost) const {
        if (!spellings_) return 0;
        std::vector<std::string> words;
        for (const Word* w : chosen) words.push_back(Lower(w->word));
        const int most = atMost < 0 ? kOtherSetsAtMost : atMost;
        bool searchedAll = true;
        const int found = spellings_->OtherSets(words, most, CommonSpellings::kSearchSteps, &searchedAll);
        return searchedAll ? found : most;
    }

    const PackRules& rules_;
    int rest_ = kWordRest;
    Random& random_;
    std::vector<const Word*> all_;
    std::map<std::string, std::vector<const Word*>> byTheme_;
    std::map<const Word*, int> wordUses_, lastPlayed_;
    std::map<std::string, int> themeUses_;
    std::set<std::string> sets_;
    std::unique_ptr<CommonSpellings> spellings_;
};

}  // namespace

namespace {

// The level at `index` of `band` in `shape`, or one of the same difficulty when no draw fills it.
Level FillLevel(PackFiller& filler, const Shape& shape, int band, int index, int levelCount, std::size_t wordCount, int wordRest,
                int minRest, Random& random) {
    Level level;
    // Where the words cannot rest the whole rest, they rest as long as they can, and only here.
    for (int rest = wordRest; rest >= minRest; --rest) {
        filler.SetRest(rest);
        bool filled = filler.Fill(shape, index, level);
        for (int attempt = 0; !filled && attempt < 200; ++attempt) {
            Shape other = DrawShape(RulesOfBand(band), random);
            if (other.Difficulty() == shape.Difficulty()) filled = filler.Fill(other, index, level);
        }
        if (filled) return level;
    }
    throw InputError("the " + std::to_string(wordCount) + " shippable words cannot fill level " + std::to_string(index + 1) + " of " +
                     std::to_string(levelCount) + " (each word rests " + std::to_string(minRest) + " levels or more, no set comes twice): more words are needed");
}

}  // namespace

std::vector<Level> BuildPack(const std::vector<Word>& words, uint64_t seed, int levelCount, const PackRules& rules) {
    Random random(seed);
    PackFiller filler(words, rules, random);
    std::vector<Level> pack;
    double lastMean = 0;
    for (int start = 0; start < levelCount; start += kBandLevels) {
        const int band = start / kBandLevels;
        // A band dealt easier on average than the last one gave back more than its relief: dealt again.
        std::vector<Shape> shapes;
        for (int deal = 0; deal < 100 && (shapes.empty() || MeanDifficulty(shapes) < lastMean - kBandRelief); ++deal) {
            shapes.clear();
            for (int i = 0; i < std::min(kBandLevels, levelCount - start); ++i)
                shapes.push_back(i == 0 && band >= kRampBands ? TallShape(random) : DrawBandShape(band, random));
        }
        lastMean = MeanDifficulty(shapes);
        std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.Difficulty() < b.Difficulty(); });
        for (const Shape& shape : shapes)
            pack.push_back(FillLevel(filler, shape, band, static_cast<int>(pack.size()), levelCount, words.size(), rules.wordRest, rules.minWordRest, random));
    }
    return pack;
}

std::vector<Level> BuildPackLike(const std::vector<Word>& words, uint64_t seed, const std::vector<Level>& model, const PackRules& rules) {
    Random random(seed);
    PackFiller filler(words, rules, random);
    std::vector<Level> pack;
    for (const Level& like : model) {
        Shape shape;
        for (const PlacedWord& w : like.words) {
            shape.lengths.push_back(CardCount(w.word));
            shape.vertical.push_back(w.vertical);
        }
        // The opening level of a late band: long columns only, drawn from every word.
        shape.everyTheme = std::all_of(like.words.begin(), like.words.end(), [](const PlacedWord& w) { return w.vertical && CardCount(w.word) > kGridColumns; });
        const int index = static_cast<int>(pack.size());
        pack.push_back(FillLevel(filler, shape, index / kBandLevels, index, static_cast<int>(model.size()), words.size(), rules.wordRest, rules.minWordRest, random));
    }
    return pack;
}

std::string PackJson(const std::vector<Level>& pack) {
    std::ostringstream out;
    out << "{\n \"playArea\": {\n  \"min\": [-5.2, -6.2],\n  \"max\": [5.2, 5.6]\n },\n";
    out << " \"grid\": {\n  \"columns\": " << kGridColumns << ",\n  \"rows\": " << kGridRows << "\n },\n";
    out << " \"levels\": [\n";
    for (std::size_t l = 0; l < pack.size(); ++l) {
        const Level& level = pack[l];
        out << "  {\n";
        if (!level.theme.empty()) out << "   \"theme\": " << JsonString(level.theme) << ",\n";
        out << "   \"words\": [\n";
        for (std::size_t w = 0; w < level.words.size(); ++w) {
            const PlacedWord& p = level.words[w];
            out << "    { \"word\": " << JsonString(p.word) << ", \"clue\": " << JsonString(p.clue) << ", \"layout\": \""
                << (p.vertical ? "column" : "row") << "\", \"at\": [" << p.column << ", " << p.row << "] }"
                << (w + 1 < level.words.size() ? "," : "") << "\n";
        }
        out << "   ]\n  }" << (l + 1 < pack.size() ? "," : "") << "\n";
    }
    out << " ]\n}\n";
    return out.str();
}

std::vector<Level> ReadPack(std::string_view json) {
    std::vector<Level> pack;
    try {
        const auto file = nlohmann::json::parse(json);
        for (const auto& level : file.at("levels")) {
            Level l;
            l.theme = level.value("theme", "");
            for (const auto& w : level.at("words"))
                l.words.push_back({w.at("word"), w.value("clue", ""), w.at("layout") == "column", w.at("at").at(0), w.at("at").at(1)});
            pack.push_back(std::move(l));
        }
    } catch (const nlohmann::json::exception& e) {
        throw InputError(std::string("not a pack of levels (") + e.what() + ")");
    }
    return pack;
}

}  // namespace levelgen
