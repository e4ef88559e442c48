#include "tools/levelgen/LevelGen.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <sstream>

#include "engine/base/Utf8.h"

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
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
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

bool IsLowerWord(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

std::string XmlText(std::string_view s) {
    static const std::pair<std::string_view, char> entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (auto [name, c] : entities) {
            if (s.substr(i, name.size()) == name) {
                out += c;
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += s[i++];
    }
    return out;
}

std::string Utf8(char32_t c) {
    std::string out;
    engine::AppendUtf8(out, c);
    return out;
}

// The code point at text[i], moving i past it; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return c;
}

std::string WithoutVariationSelectors(std::string_view glyph) {
    std::string out;
    for (std::size_t i = 0; i < glyph.size();) {
        const std::size_t start = i;
        if (NextCodePoint(glyph, i) != 0xFE0F) out += glyph.substr(start, i - start);
    }
    return out;
}

// A symbol that shows as text unless asked for its picture (☀, ✂) is asked for its picture.
std::string AsPicture(const std::string& glyph) {
    std::size_t i = 0;
    const char32_t first = glyph.empty() ? 0 : NextCodePoint(glyph, i);
    if (i == glyph.size() && first >= 0x2000 && first < 0x3300) return glyph + Utf8(0xFE0F);
    return glyph;
}

// One code point, with or without its picture selector: a joined sequence (🧜‍♀) would draw as
// two pictures side by side on the board.
bool SinglePicture(std::string_view glyph) {
    int pictures = 0;
    for (std::size_t i = 0; i < glyph.size();)
        if (NextCodePoint(glyph, i) != 0xFE0F) ++pictures;
    return pictures == 1;
}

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
    for (const auto& w : level.words) letters += static_cast<int>(w.word.size());
    return letters;
}

bool Mixed(const Level& level) {
    const auto columns = std::count_if(level.words.begin(), level.words.end(), [](const PlacedWord& w) { return w.vertical; });
    return columns > 0 && columns < static_cast<long>(level.words.size());
}

// What a band asks of its levels; the later the band, the more words, the longer and the more
// often some stand as columns.
constexpr const char* kMixedTheme = "A bit of everything";

struct BandRules {
    int minWords, maxWords, minLetters, maxLetters;
    double columnShare;
};

BandRules RulesOfBand(int band) {
    if (band == 0) return {2, 3, 3, 4, 0.0};
    return {std::min(4, 2 + band / 4), std::min(5, 3 + band / 2), std::min(5, 3 + band / 4), std::min(kMaxLetters, 4 + band / 2),
            std::min(0.6, 0.15 + 0.05 * band)};
}

// Rows stacked from the top with a free grid row between them, each about centred; columns below
// the last row (their clue in the free row), spread over the width. Empty when the words do not fit.
std::vector<PlacedWord> LayOut(const std::vector<const Word*>& words, std::vector<bool> vertical, Random& random) {
    // A column longer than the room below the rows stands as a row instead; more than four columns
    // cannot stand apart on seven grid columns.
    for (bool changed = true; changed;) {
        changed = false;
        const int rows = static_cast<int>(std::count(vertical.begin(), vertical.end(), false));
        const int columns = static_cast<int>(vertical.size()) - rows;
        const int room = kGridRows - (rows > 0 ? 2 * rows : 0);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (vertical[i] && (static_cast<int>(words[i]->word.size()) > room || columns > 4)) {
                vertical[i] = false;
                changed = true;
                break;
            }
        }
    }
    const int rows = static_cast<int>(std::count(vertical.begin(), vertical.end(), false));
    const int columns = static_cast<int>(words.size()) - rows;
    if (2 * rows - 1 > kGridRows) return {};
    static const std::vector<std::vector<int>> spreads[] = {{{}}, {{3}, {2}, {4}}, {{1, 5}, {2, 5}, {1, 4}}, {{0, 3, 6}, {1, 3, 5}}, {{0, 2, 4, 6}}};
    const auto& choices = spreads[columns];
    const std::vector<int>& xs = choices[random.Next() % choices.size()];

    std::vector<PlacedWord> placed;
    int row = 0, column = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PlacedWord p{words[i]->word, words[i]->clue, vertical[i], 0, 0};
        const int length = static_cast<int>(p.word.size());
        if (!p.vertical) {
            const int centred = (kGridColumns - length) / 2;
            p.column = std::clamp(centred + random.Between(-1, 1), 0, kGridColumns - length);
            p.row = 2 * row++;
        } else {
            p.column = xs[static_cast<std::size_t>(column++)];
            p.row = rows > 0 ? 2 * rows : 0;
        }
        placed.push_back(std::move(p));
    }
    // The whole board about centred on the grid's height.
    int bottom = 0;
    for (const PlacedWord& p : placed) bottom = std::max(bottom, p.row + (p.vertical ? static_cast<int>(p.word.size()) : 1));
    const int shift = (kGridRows - bottom) / 2;
    for (PlacedWord& p : placed) p.row += shift;
    // Rows first in the file, top to bottom, then the columns left to right.
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedWord& a, const PlacedWord& b) {
        return a.vertical != b.vertical ? !a.vertical : a.vertical ? a.column < b.column : a.row < b.row;
    });
    return placed;
}

}  // namespace

std::set<std::string> ReadWordList(std::string_view text) {
    std::set<std::string> words;
    ForEachLine(text, [&](std::string_view line) {
        line = Trim(line);
        if (IsLowerWord(line)) words.emplace(line);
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
    std::string other = key;
    // Walk the permutations of the letters: at most 7! = 5040 look-ups.
    do {
        if (other != self && dictionary.count(other)) out.push_back(other);
    } while (std::next_permutation(other.begin(), other.end()));
    return out;
}

std::map<std::string, Emoji> ReadEmojiNames(std::string_view xml) {
    std::map<std::string, Emoji> names;
    constexpr std::string_view kOpen = "<annotation cp=\"", kTts = "\" type=\"tts\">", kClose = "</annotation>";
    ForEachLine(xml, [&](std::string_view line) {
        const auto open = line.find(kOpen);
        if (open == std::string_view::npos) return;
        const auto tts = line.find(kTts, open);
        const auto close = line.find(kClose, open);
        if (tts == std::string_view::npos || close == std::string_view::npos || close < tts) return;
        const std::string glyph = XmlText(line.substr(open + kOpen.size(), tts - open - kOpen.size()));
        const std::string name = XmlText(line.substr(tts + kTts.size(), close - tts - kTts.size()));
        names.emplace(name, Emoji{glyph, {}, {}});
    });
    return names;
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
            const char32_t from = NextCodePoint(set, i);
            char32_t to = from;
            if (i < set.size() && set[i] == '-') {
                ++i;
                to = NextCodePoint(set, i);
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

std::vector<Word> ShippableWords(const Sources& s) {
    std::set<std::string> candidates;
    for (const auto& [name, emoji] : s.emojiNames)
        if (IsLowerWord(name)) candidates.insert(name);
    for (const auto& [word, name] : s.mapped) candidates.insert(word);
    std::vector<Word> out;
    for (const std::string& word : candidates) {
        const int length = static_cast<int>(word.size());
        if (length < kMinLetters || length > kMaxLetters || !IsLowerWord(word)) continue;
        if (!s.dictionary.count(word) || s.excluded.count(word)) continue;
        const auto mapped = s.mapped.find(word);
        const auto emoji = s.emojiNames.find(mapped != s.mapped.end() ? mapped->second : word);
        if (emoji == s.emojiNames.end() || !SinglePicture(emoji->second.glyph)) continue;
        const auto theme = s.themes.find(emoji->second.subgroup);
        if (theme == s.themes.end()) continue;
        if (!AnagramsOf(word, s.dictionary).empty()) continue;
        out.push_back({Upper(word), AsPicture(emoji->second.glyph), theme->second});
    }
    return out;
}

bool KeepsApart(const Level& level) {
    auto cards = [](const PlacedWord& w) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < static_cast<int>(w.word.size()); ++i)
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

std::vector<Level> BuildPack(const std::vector<Word>& words, uint64_t seed, int levelCount) {
    Random random(seed);
    std::map<std::string, std::vector<const Word*>> byTheme;
    for (const Word& w : words) byTheme[w.theme].push_back(&w);
    std::map<const Word*, int> wordUses;
    std::map<std::string, int> themeUses;

    std::vector<Level> pack;
    for (int start = 0; start < levelCount; start += kBandLevels) {
        const BandRules rules = RulesOfBand(start / kBandLevels);
        std::vector<Level> band;
        for (int attempt = 0; static_cast<int>(band.size()) < std::min(kBandLevels, levelCount - start); ++attempt) {
            if (attempt > 100000) throw std::runtime_error("the words cannot fill band " + std::to_string(start / kBandLevels));
            const int count = random.Between(rules.minWords, rules.maxWords);
            auto fits = [&](const Word* w) {
                const int n = static_cast<int>(w->word.size());
                return n >= rules.minLetters && n <= rules.maxLetters;
            };
            // The least played theme that has enough words of the band's lengths.
            std::vector<std::string> themes;
            for (const auto& [theme, members] : byTheme)
                if (std::count_if(members.begin(), members.end(), fits) >= count) themes.push_back(theme);
            random.Shuffle(themes);
            std::stable_sort(themes.begin(), themes.end(), [&](const auto& a, const auto& b) { return themeUses[a] < themeUses[b]; });
            // No theme has enough: the level draws from every word.
            const std::string theme = themes.empty() ? kMixedTheme : themes.front();

            std::vector<const Word*> pool;
            for (const Word& w : words)
                if ((themes.empty() || w.theme == theme) && fits(&w)) pool.push_back(&w);
            random.Shuffle(pool);
            std::stable_sort(pool.begin(), pool.end(), [&](const Word* a, const Word* b) { return wordUses[a] < wordUses[b]; });
            // EYE beside EYES would read as one word twice: no word starts another of its level.
            std::vector<const Word*> chosen;
            for (const Word* w : pool) {
                if (static_cast<int>(chosen.size()) == count) break;
                const bool related = std::any_of(chosen.begin(), chosen.end(), [&](const Word* c) {
                    return c->word.rfind(w->word, 0) == 0 || w->word.rfind(c->word, 0) == 0;
                });
                if (!related) chosen.push_back(w);
            }
            if (static_cast<int>(chosen.size()) < count) continue;
            std::vector<bool> vertical;
            for (std::size_t i = 0; i < chosen.size(); ++i) vertical.push_back(random.Chance(rules.columnShare));
            auto placed = LayOut(chosen, vertical, random);
            if (placed.empty()) continue;
            for (const Word* w : chosen) ++wordUses[w];
            ++themeUses[theme];
            band.push_back({theme, std::move(placed)});
        }
        std::stable_sort(band.begin(), band.end(), [](const Level& a, const Level& b) { return Difficulty(a) < Difficulty(b); });
        for (auto& level : band) pack.push_back(std::move(level));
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

}  // namespace levelgen
