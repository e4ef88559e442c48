/*
 * Builds the Markdown comparison of the language packs, and settles where a language's files lie
 * and how its figures are stored. PacksDoc goes through LetterRules, loads each language's pack,
 * figures and difficulty table into one Column, and writes only once all of them are read, so a
 * bad input ends in an InputError and no text. Some rows print stored counts; others are worked
 * out from the levels through ShortRests and Difficulty. FiguresText and ReadFigures are two ends
 * of one tab-separated format and must change together.
 */
#include "tools/levelgen/PacksDoc.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/Letters.h"

namespace levelgen {
namespace {

// Binary mode hands the bytes over unchanged on every platform. An empty file opens well and gives
// an empty string, which is left for the parsers to judge.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot read " + path.string() + "; scripts/levelgen writes it");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The difficulty table's per-level columns the doc counts.
struct TableFigures {
    int otherSets = 0, searchedPart = 0;
};

// Columns are found by their header names, so the table may gain or reorder columns without a
// change here. The path serves only the error messages.
TableFigures CountTable(const std::string& text, const std::filesystem::path& path) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    // The stream holds its own copy of the line, which is why `line` can be reused for the cells.
    for (std::istringstream h(line); std::getline(h, line, '\t');) header.push_back(line);
    // header.size() is no valid index, so it stands for "not found" until the loop meets the name.
    std::size_t others = header.size(), searched = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "other_sets") others = i;
        if (header[i] == "searched") searched = i;
    }
    if (others == header.size() || searched == header.size()) throw InputError(path.string() + ": no other_sets and searched columns");
    TableFigures f;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        for (std::istringstream c(line); std::getline(c, line, '\t');) cells.push_back(line);
        // getline yields no cell after a trailing tab, so a row whose last cell is empty counts
        // one short and is refused, as is a blank line.
        if (cells.size() != header.size()) throw InputError(path.string() + ": a row of " + std::to_string(cells.size()) + " columns");
        // A level falls under one count at most: with other_sets "2" it adds to otherSets whatever
        // its searched cell says. Cells are compared as text, so only a plain "0" means no other
        // set.
        if (cells[others] != "0") ++f.otherSets;
        else if (cells[searched] != "all") ++f.searchedPart;
    }
    return f;
}

}  // namespace

// Remembers the last level each word was played in and measures the gap from there. With rest 10,
// a word at indexes 3 and 10 has 6 levels between: its level counts as sooner and shortest drops
// to 6. Starting shortest at `rest` caps the result there, so longer gaps don't show.
std::pair<int, int> ShortRests(const std::vector<Level>& pack, int rest) {
    std::map<std::string, std::size_t> lastAt;
    int levels = 0, shortest = rest;
    for (std::size_t l = 0; l < pack.size(); ++l) {
        bool sooner = false;
        for (const PlacedWord& w : pack[l].words) {
            if (const auto last = lastAt.find(w.word); last != lastAt.end()) {
                const int between = static_cast<int>(l - last->second) - 1;
                if (between < rest) sooner = true;
                shortest = std::min(shortest, between);
            }
            lastAt[w.word] = l;
        }
        // A level counts once, however many of its words come back early.
        levels += sooner ? 1 : 0;
    }
    return {levels, shortest};
}

namespace {

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

// English lies outside the per-language folder. The path stays relative because PacksDoc joins it
// to `top`, and an absolute one would replace `top`.
std::filesystem::path PackPath(const std::string& code) {
    return code == "en" ? std::filesystem::path("content/levels.json") : std::filesystem::path("content/lang") / code / "levels.json";
}

std::filesystem::path DifficultyPath(const std::string& code) {
    return code == "en" ? std::filesystem::path("docs/difficulty.tsv") : std::filesystem::path("docs/difficulty-" + code + ".tsv");
}

std::filesystem::path FiguresPath(const std::string& code) { return std::filesystem::path("docs/packs") / (code + ".tsv"); }

std::string FiguresText(const PackFigures& f) {
    return "shippable_words\t" + std::to_string(f.shippableWords) + "\nlookalike_pairs_kept_apart\t" + std::to_string(f.lookalikePairs) +
           "\nword_rest\t" + std::to_string(f.wordRest) + "\n";
}

// The braces fill PackFigures by position, so the keys must follow the order of its fields. They
// are looked up left to right, and the first one missing or unreadable is the one reported.
PackFigures ReadFigures(std::string_view text) {
    const auto table = ReadTable(text);
    auto number = [&](const char* key) {
        const auto found = table.find(key);
        if (found == table.end()) throw InputError(std::string("no ") + key);
        try {
            return std::stoi(found->second);
        } catch (const std::exception&) {
            throw InputError(std::string(key) + " is not a number: " + found->second);
        }
    };
    return {number("shippable_words"), number("lookalike_pairs_kept_apart"), number("word_rest")};
}

std::string PacksDoc(const std::filesystem::path& top) {
    struct Column {
        std::string code;
        std::vector<Level> pack;
        PackFigures figures;
        TableFigures table;
    };
    std::vector<Column> columns;
    for (const LetterRule& rule : LetterRules()) {
        Column c{rule.code, {}, {}, {}};
        const auto pack = top / PackPath(rule.code), difficulty = top / DifficultyPath(rule.code), figures = top / FiguresPath(rule.code);
        // The parsers' messages don't know which file they were given, so the path is put in front
        // here. CountTable needs no such wrapping, as it names the path itself.
        try {
            c.pack = ReadPack(Read(pack));
        } catch (const InputError& e) {
            throw InputError(pack.string() + ": " + e.what());
        }
        try {
            c.figures = ReadFigures(Read(figures));
        } catch (const InputError& e) {
            throw InputError(figures.string() + ": " + e.what());
        }
        c.table = CountTable(Read(difficulty), difficulty);
        columns.push_back(std::move(c));
    }

    std::ostringstream out;
    out << "# Packs: the word levels in every language\n\n"
           "Written by `letterloft_levelgen --packs-doc docs/packs.md` (`tools/levelgen`, run by `scripts/levelgen`)\n"
           "from the packs, their difficulty tables (`docs/difficulty*.tsv`) and the figures the generator keeps\n"
           "of the words behind each pack (`docs/packs/`); a test fails while this file and the packs disagree.\n"
           "Each language deals the letters on its cards by its own rule: `docs/letters.md`.\n\n"
           "Every pack keeps the English pack's levels: level N has as many words, as long and standing the same\n"
           "way, in every language, so it is as hard. Within a pack no set of words comes twice, no word is\n"
           "spelled with the letters of another common word of the language, no two clues of a level are one\n"
           "picture or of one kind, and a played word rests ten levels before it comes back, except where a\n"
           "language pictures too few words of the lengths a level asks for: there it rests as long as the words\n"
           "allow, and the table counts those levels. English counts its common words from Debian's\n"
           "wamerican-small; the other languages, which Debian ships no such list for, from the words their\n"
           "emoji's CLDR names and keywords use.\n\n";
    // `value` turns a Column into its cell, so a new figure takes one call. Cells follow the order
    // of LetterRules.
    auto row = [&](const std::string& name, auto value) {
        out << "| " << name << " |";
        for (const Column& c : columns) out << ' ' << value(c) << " |";
        out << '\n';
    };
    row("", [](const Column& c) { return c.code; });
    // Markdown takes the row above as the table's header only if this line comes directly after
    // it.
    out << "|---|";
    for (std::size_t i = 0; i < columns.size(); ++i) out << "---:|";
    out << '\n';
    row("levels", [](const Column& c) { return std::to_string(c.pack.size()); });
    row("distinct words", [](const Column& c) {
        std::set<std::string> words;
        for (const Level& l : c.pack)
            for (const PlacedWord& w : l.words) words.insert(w.word);
        return std::to_string(words.size());
    });
    row("distinct word sets", [](const Column& c) {
        std::set<std::string> sets;
        for (const Level& l : c.pack) sets.insert(WordSet(l));
        return std::to_string(sets.size());
    });
    row("words the generator could ship", [](const Column& c) { return std::to_string(c.figures.shippableWords); });
    row("rest asked of a played word, in levels", [](const Column& c) { return std::to_string(c.figures.wordRest); });
    // No rest is passed, so every pack is measured against kWordRest, not against its own
    // figures.wordRest printed above.
    row("levels where a word comes back sooner", [](const Column& c) { return std::to_string(ShortRests(c.pack).first); });
    row("shortest rest of a word, in levels", [](const Column& c) { return std::to_string(ShortRests(c.pack).second); });
    row("levels whose letters spell another set of common words", [](const Column& c) { return std::to_string(c.table.otherSets); });
    row("levels with none found, letters split too many ways to search all", [](const Column& c) { return std::to_string(c.table.searchedPart); });
    row("lookalike pairs kept out of one level", [](const Column& c) { return std::to_string(c.figures.lookalikePairs); });
    row("mean difficulty", [](const Column& c) {
        double sum = 0;
        for (const Level& l : c.pack) sum += Difficulty(l);
        // The floor of 1 keeps an empty pack from dividing by zero; its mean prints as 0.0.
        return Fixed(sum / static_cast<double>(std::max<std::size_t>(1, c.pack.size())));
    });

    out << "\nMean difficulty of each band of " << kBandLevels << " levels (`docs/difficulty-languages.png` draws them level by level):\n\n";
    out << "| levels |";
    for (const Column& c : columns) out << ' ' << c.code << " |";
    out << "\n|---|";
    for (std::size_t i = 0; i < columns.size(); ++i) out << "---:|";
    out << '\n';
    // The longest pack sets the number of bands, so none of its levels is left out when packs
    // differ in length.
    std::size_t longest = 0;
    for (const Column& c : columns) longest = std::max(longest, c.pack.size());
    // Were bands 50 levels and the longest pack 120, the rows would be 1-50, 51-100 and 101-120.
    // In the last, a pack of 110 averages its own ten levels, and a pack of 100 has none there and
    // shows "-".
    for (std::size_t start = 0; start < longest; start += kBandLevels) {
        out << "| " << start + 1 << "-" << std::min(longest, start + kBandLevels) << " |";
        for (const Column& c : columns) {
            double sum = 0;
            std::size_t n = 0;
            for (std::size_t l = start; l < std::min(c.pack.size(), start + kBandLevels); ++l, ++n) sum += Difficulty(c.pack[l]);
            out << ' ' << (n ? Fixed(sum / static_cast<double>(n)) : "-") << " |";
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace levelgen
