/*
 * Turns a word list, emoji names and reviewed tables into a pack of word levels, from the command
 * line to the written files. A run first gathers everything into one Sources value, filters that
 * into shippable words, draws the pack from them (freely, or after a model pack), and then
 * measures the finished levels for the optional table and figures. Bad input travels up as
 * InputError to a single handler, while a failed file write is reported where it happens and ends
 * the run with 1. The pack or the word list may go to standard output, so messages go to standard
 * error.
 */
#include "tools/levelgen/LevelGenTool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "tools/levelgen/CommonSpellings.h"
#include "tools/levelgen/DealSwaps.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/PacksDoc.h"

namespace levelgen {
namespace {

constexpr const char* kTool = "letterloft_levelgen";
// The table counts a level's other sets up to this many.
constexpr int kOtherSetsCounted = 100;
// And tries that many times longer than the generator's own counts before it gives up on a level.
constexpr long kTableSearchSteps = 10 * CommonSpellings::kSearchSteps;

// The whole file, or InputError saying which file, why, and where it comes from.
std::string ReadInput(const std::string& path, const std::string& comesFrom) {
    // Binary, so the bytes reach the parsers unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot read " + path + " (" + std::strerror(errno) + "); " + comesFrom);
    std::ostringstream s;
    // An empty file comes back as an empty string and not as an error here; whether that is
    // acceptable is left to the code that parses it.
    s << in.rdbuf();
    return s.str();
}

// Written beside the file first, then moved over it: a failed write leaves the old file whole.
bool WriteOutput(const std::string& path, const std::string& text) {
    // "-" is standard output, which has no old file to protect, so the detour over a partial file
    // is skipped.
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    // The partial file lies in the target's own folder, which keeps the rename within one file
    // system.
    const std::string partial = path + ".partial";
    {
        // The stream lives only in this block: it is flushed and closed before the rename below
        // moves the file.
        std::ofstream file(partial, std::ios::binary);
        if (file) file << text;
        // A stream that failed to open is false as well, so this one test covers both opening and
        // writing.
        if (!file) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", kTool, path.c_str(), std::strerror(errno));
            // Takes the cleanup's own error, so that a partial file that was never created neither
            // throws nor hides the message already printed.
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", kTool, path.c_str(), ec.message().c_str());
        // Reuses ec, so it has to come after the message that prints the rename's error.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

// What Run measures of one finished level, kept beside the pack in the same order for
// DifficultyTable.
struct LevelFigures {
    // rows and columns count words by the way they stand, not lines of the grid: three words
    // across and two down give 3 and 2. letters counts cards.
    int rows = 0, columns = 0, letters = 0, otherSets = 0;
    bool searchedAll = true;  // false: otherSets is only what the count found before it gave up
    // One entry per deal the solver played; filled only when a table is asked for.
    std::vector<int> swaps;
};

// One line a level: what makes it hard, what the solver needs, and how many other sets of common
// words its letters spell ("all" of them searched, or only "part": at least that many).
// tools/levelgen/plot_difficulty.py draws it.
std::string DifficultyTable(const std::vector<Level>& pack, const std::vector<LevelFigures>& figures) {
    std::ostringstream out;
    out << "level\twords\tletters\trows\tcolumns\tmixed\tdifficulty\tswaps_min\tswaps_mean\tswaps_max\tother_sets\tsearched\tset\n";
    for (std::size_t l = 0; l < pack.size(); ++l) {
        // figures must hold one entry per level in the pack's order, as Run's loop builds it.
        const LevelFigures& f = figures[l];
        double mean = 0;
        for (int s : f.swaps) mean += s;
        // The divisor is at least 1, so a level without deals shows 0.00 instead of dividing by
        // zero. Swaps of 4, 5 and 5 give 14 / 3, printed as 4.67.
        mean /= static_cast<double>(std::max<std::size_t>(1, f.swaps.size()));
        char meanText[32];
        std::snprintf(meanText, sizeof meanText, "%.2f", mean);
        // The fields must follow the order of the header line above. Levels are numbered from 1,
        // and "mixed" is yes only when words stand both ways.
        out << l + 1 << '\t' << pack[l].words.size() << '\t' << f.letters << '\t' << f.rows << '\t' << f.columns << '\t'
            << (f.rows > 0 && f.columns > 0 ? "yes" : "no") << '\t' << Difficulty(pack[l]) << '\t'
            << (f.swaps.empty() ? 0 : *std::min_element(f.swaps.begin(), f.swaps.end())) << '\t' << meanText << '\t'
            << (f.swaps.empty() ? 0 : *std::max_element(f.swaps.begin(), f.swaps.end())) << '\t' << f.otherSets << '\t'
            << (f.searchedAll ? "all" : "part") << '\t' << WordSet(pack[l]) << '\n';
    }
    return out.str();
}

// Where a language's data lies by default: Debian's word list of it and CLDR's names in it.
struct Language {
    const char* code;
    const char* dictionary;  // in /usr/share/dict/
    // Only named in the message for a word list that cannot be read.
    const char* package;     // the Debian package that installs it
    bool headFirst;          // see Sources::headFirst
};
// A new language needs a row here and a LetterRule too: Run refuses a code that lacks either.
constexpr Language kLanguages[] = {
    {"en", "american-english", "wamerican", false}, {"fr", "french", "wfrench", true},    {"de", "ngerman", "wngerman", false},
    {"es", "spanish", "wspanish", true},            {"it", "italian", "witalian", true}, {"pt", "portuguese", "wportuguese", true},
};

// The reviewed tables' key for the theme line of levels drawn from every theme.
constexpr const char* kEveryThemeKey = "every-theme";

// Does the whole job and returns the exit code: 0 when done, 1 when an output could not be
// written. InputError is left to RunTool. The order of the steps matters: the defaults depend on
// --lang, the tables on the defaults, and the pack on all of them.
int Run(int argc, const char* const* argv) {
    app::CommandLine commandLine(kTool, "Builds the word levels from Debian's word lists and CLDR's emoji names and keywords.");
    CLI::App& cli = commandLine.options();
    std::string lang = "en", dict, common, cldr = "/usr/share/unicode/cldr/common", tables, out = "-", table, figuresPath, packsDoc,
                top = ".", curve;
    uint64_t seed = 12;
    // minRest starts at -1 for "not given", since 0 is a value the option accepts. It is turned
    // into a real one where the rules are put together.
    int levels = 1000, deals = 5, rest = kWordRest, minRest = -1;
    bool listWords = false, quiet = false;
    cli.add_option("--lang", lang, "Language of the pack: en, fr, de, es, it or pt")->capture_default_str();
    cli.add_option("--dict", dict, "Word list, one word a line (Debian's wamerican; wfrench, wngerman, wspanish, witalian, wportuguese)");
    cli.add_option("--common", common,
                   "Common words, one a line (Debian's wamerican-small; for the other languages the words their emoji's names use)");
    cli.add_option("--cldr", cldr, "CLDR's common folder: annotations/<lang>.xml and en.xml, properties/labels.txt (Debian's unicode-cldr-core)")
        ->capture_default_str();
    cli.add_option("--tables", tables,
                   "Folder of the reviewed tables: mapped.txt, excluded.txt, themes.txt, lookalikes.txt, and subgroups.txt for English "
                   "(tools/levelgen/, tools/levelgen/tables/<lang>/)");
    cli.add_option("--seed", seed, "Seed of the draw")->capture_default_str();
    cli.add_option("--levels", levels, "Number of levels")->check(CLI::Range(1, 50000))->capture_default_str();
    cli.add_option("--rest", rest, "Levels a played word stays out of")->check(CLI::Range(0, 100))->capture_default_str();
    cli.add_option("--min-rest", minRest, "Levels a played word stays out of at least, where too few words rest --rest levels (default: --rest)")
        ->check(CLI::Range(0, 100));
    cli.add_option("--curve", curve, "The pack whose levels' lengths and layouts this one keeps (the other languages: content/levels.json)");
    cli.add_option("--out", out, "File to write, - for standard output")->capture_default_str();
    cli.add_option("--table", table, "Also write the difficulty table (tab-separated) to this file");
    cli.add_option("--figures", figuresPath, "Also write the figures of the words behind the pack (tab-separated) to this file");
    cli.add_option("--deals", deals, "Seeded deals the solver plays per level for the table")->check(CLI::Range(1, 100))->capture_default_str();
    cli.add_flag("--list-words", listWords, "Print the shippable words with their clue and theme instead");
    cli.add_option("--packs-doc", packsDoc, "Write the figures of every shipped pack (docs/packs.md) from the files under --top instead");
    cli.add_option("--top", top, "The repository --packs-doc reads the packs, their tables and figures from")->capture_default_str();
    cli.add_flag("--quiet", quiet, "Leave out the pack's figures; print only what goes wrong");
    // A value from Parse is the exit code of a run that ends here, before any file is read.
    if (const auto stop = commandLine.Parse(argc, argv)) return *stop;
    // This mode works from --top alone, so it returns before the language is looked up or a word
    // list is needed.
    if (!packsDoc.empty()) {
        const std::string doc = PacksDoc(top);
        return WriteOutput(packsDoc, doc) ? 0 : 1;
    }
    const LetterRule* letters = LetterRuleOf(lang);
    const auto language = std::find_if(std::begin(kLanguages), std::end(kLanguages), [&](const Language& l) { return l.code == lang; });
    // Both lookups have to succeed, because letters and language are dereferenced from here on.
    if (!letters || language == std::end(kLanguages)) throw InputError("--lang " + lang + ": no such pack (en, fr, de, es, it, pt)");
    const bool english = lang == "en";
    if (dict.empty()) dict = std::string("/usr/share/dict/") + language->dictionary;
    if (common.empty() && english) common = "/usr/share/dict/american-english-small";
    // An empty curve later means a free draw. Only English keeps it empty by default; the other
    // languages follow the English pack's lengths and layouts.
    if (curve.empty() && !english) curve = std::string(LEVELGEN_SOURCE_DIR) + "/content/levels.json";
    if (tables.empty()) tables = english ? std::string(LEVELGEN_TABLE_DIR) : std::string(LEVELGEN_TABLE_DIR) + "/tables/" + lang;

    const std::string setup = "scripts/setup --tools installs it";
    const std::string cldrHasIt = "Debian's unicode-cldr-core has it; " + setup;
    Sources sources;
    sources.letters = letters;
    sources.headFirst = language->headFirst;
    sources.dictionary = ReadWordList(ReadInput(dict, "Debian's " + std::string(language->package) + " has it; " + setup), *letters);
    auto readNames = [&](const std::string& code) {
        const std::string names = cldr + "/annotations/" + code + ".xml";
        try {
            return ReadEmojiNames(ReadInput(names, cldrHasIt));
        } catch (const InputError& e) {
            // ReadEmojiNames sees only the text, so the path is added here, where it is known.
            throw InputError(names + ": " + e.what());
        }
    };
    const std::string ours = "it is one of the generator's reviewed tables (tools/levelgen/)";
    const auto labels = ReadEmojiLabels(ReadInput(cldr + "/properties/labels.txt", cldrHasIt));
    if (english) {
        sources.emojiNames = readNames("en");
        AttachLabels(sources.emojiNames, labels);
        // Runs after AttachLabels to fill in the emoji that labels.txt does not list.
        AttachSubgroups(sources.emojiNames, ReadTable(ReadInput(tables + "/subgroups.txt", ours)));
        sources.lookalikes = ReadLookalikes(ReadInput(tables + "/lookalikes.txt", ours));
    } else {
        // Subgroups come by picture from the English names, which subgroups.txt completes.
        auto englishNames = readNames("en");
        AttachLabels(englishNames, labels);
        AttachSubgroups(englishNames, ReadTable(ReadInput(std::string(LEVELGEN_TABLE_DIR) + "/subgroups.txt", ours)));
        sources.emojiNames = readNames(lang);
        // Needs englishNames complete: an emoji that only subgroups.txt knows gets its subgroup in
        // this language through the two calls above.
        AttachLabels(sources.emojiNames, SubgroupsByPicture(englishNames));
        // The pictures that look alike are shared; the language's own table adds its words.
        sources.lookalikes = ReadLookalikes(ReadInput(std::string(LEVELGEN_TABLE_DIR) + "/tables/pictures.txt", ours), *letters);
        // Assigns instead of inserting, so where both tables have a key the language's own kind
        // replaces the shared one.
        for (auto& [key, kind] : ReadLookalikes(ReadInput(tables + "/lookalikes.txt", ours), *letters)) sources.lookalikes[key] = kind;
    }
    sources.mapped = ReadTable(ReadInput(tables + "/mapped.txt", ours));
    sources.excluded = ReadWordSet(ReadInput(tables + "/excluded.txt", ours));
    if (!english) {
        // Only the pictures, the keys of the table, are used; the word beside each is ignored.
        for (const auto& [picture, word] : ReadTable(ReadInput(std::string(LEVELGEN_TABLE_DIR) + "/tables/excluded-pictures.txt", ours)))
            sources.excludedPictures.insert(picture);
    }
    sources.themes = ReadTable(ReadInput(tables + "/themes.txt", ours));
    std::string mixedTheme{kMixedTheme};
    if (const auto every = sources.themes.find(kEveryThemeKey); every != sources.themes.end()) {
        mixedTheme = every->second;
        // The key is no CLDR subgroup, so it leaves the map that is looked up by subgroup. The
        // line is copied first, as erasing destroys it. Without such an entry the English line
        // stays.
        sources.themes.erase(every);
    }
    // Debian ships no list of common words but the English one: a language's common words are
    // those its emoji's names and keywords use.
    std::set<std::string> commonWords;
    // Reached only by the other languages when --common is not given, since English got a default
    // above.
    if (common.empty()) {
        commonWords = NamesVocabulary(sources.emojiNames, *letters, sources.dictionary);
        // Narrows the anagram rule: a word is now dropped only when its letters spell another word
        // of this vocabulary. With a --common file readsAs stays empty, and the whole dictionary
        // counts.
        sources.readsAs = commonWords;
    } else {
        commonWords = ReadWordList(ReadInput(common, "Debian's " + std::string(english ? "wamerican-small" : language->package) + " has it; " + setup), *letters);
    }
    if (sources.dictionary.empty()) throw InputError(dict + " holds no words of letters a-z");
    if (commonWords.empty()) throw InputError(common + " holds no words of letters a-z");

    const auto words = ShippableWords(sources);
    if (!quiet) std::fprintf(stderr, "%s: %zu shippable words\n", kTool, words.size());
    // Ends before any pack is drawn, so --out and the other output files are not written in this
    // mode.
    if (listWords) {
        for (const auto& w : words) std::printf("%s\t%s\t%s\n", w.word.c_str(), w.clue.c_str(), w.theme.c_str());
        return 0;
    }

    // The values follow the order of PackRules' fields. The rules only point to commonWords, which
    // therefore has to outlive the draw. minWordRest never exceeds wordRest: with --rest 10, a
    // --min-rest of 15 becomes 10, one of 4 stays 4, and none at all gives 10.
    PackRules rules{sources.lookalikes, &commonWords, mixedTheme, rest, minRest < 0 ? rest : std::min(minRest, rest)};
    std::vector<Level> pack;
    if (curve.empty()) {
        pack = BuildPack(words, seed, levels, rules);
    } else {
        std::vector<Level> model;
        try {
            model = ReadPack(ReadInput(curve, "it is the English pack, which scripts/levelgen writes first"));
        } catch (const InputError& e) {
            throw InputError(curve + ": " + e.what());
        }
        // --levels can only shorten the model: with 1000 asked for, a model of 300 levels stays at
        // 300.
        if (static_cast<int>(model.size()) > levels) model.resize(static_cast<std::size_t>(levels));
        pack = BuildPackLike(words, seed, model, rules);
    }

    // Built once and used for every level of the loop below.
    const CommonSpellings spellings(commonWords);
    std::vector<LevelFigures> figures;
    std::set<std::string> distinctWords, sets;
    int spellOthers = 0, unknown = 0;  // unknown: letters split in too many ways to search them all
    for (const Level& level : pack) {
        LevelFigures f;
        std::vector<std::string> lower;
        for (const PlacedWord& w : level.words) {
            (w.vertical ? f.columns : f.rows) += 1;
            f.letters += CardCount(w.word);
            distinctWords.insert(w.word);
            // The common words are in lower-case cards, so the level's words must be too before
            // they are compared.
            lower.push_back(LowerCards(w.word));
        }
        // Also sets searchedAll, which tells a true 0 from a search that gave up before it found
        // anything.
        f.otherSets = spellings.OtherSets(lower, kOtherSetsCounted, kTableSearchSteps, &f.searchedAll);
        if (f.otherSets > 0) ++spellOthers;
        // Counts only levels with nothing found. One that gave up after finding a set is already
        // in spellOthers, so no level is in both counts.
        if (f.otherSets == 0 && !f.searchedAll) ++unknown;
        // The solver's deals go into the table alone, so they are not played without one.
        if (!table.empty()) f.swaps = DealSwaps(level, deals);
        sets.insert(WordSet(level));
        figures.push_back(std::move(f));
    }
    // Pairs of shippable words the lookalike table keeps out of one level.
    std::map<std::string, int> perKind;
    for (const Word& w : words)
        if (const std::string* kind = LookalikeKind(sources.lookalikes, w.word, w.clue)) ++perKind[*kind];
    int keptApart = 0;
    // n words of one kind make n * (n - 1) / 2 pairs: four bird words make 6, a single one makes
    // 0.
    for (const auto& [kind, n] : perKind) keptApart += n * (n - 1) / 2;
    if (!quiet)
        std::fprintf(stderr,
                     "%s: %zu levels, %zu distinct words, %zu distinct sets; %d levels whose letters spell another set of common "
                     "words (%d more too many ways to search); %d lookalike pairs kept apart\n",
                     kTool, pack.size(), distinctWords.size(), sets.size(), spellOthers, unknown, keptApart);

    // The pack is written first. A failure stops the run at once: files already written stay, and
    // the later ones are not attempted.
    if (!WriteOutput(out, PackJson(pack))) return 1;
    if (!table.empty() && !WriteOutput(table, DifficultyTable(pack, figures))) return 1;
    // Records the rest asked for with --rest, even when --min-rest let some levels go below it.
    if (!figuresPath.empty() && !WriteOutput(figuresPath, FiguresText({static_cast<int>(words.size()), keptApart, rest}))) return 1;
    return 0;
}

}  // namespace

// The entry point around Run: InputError from any step becomes one message and exit code 2, apart
// from the 1 of a failed write. Other exceptions pass through to the caller.
int RunTool(int argc, const char* const* argv) {
    try {
        return Run(argc, argv);
    } catch (const InputError& e) {
        std::fprintf(stderr, "%s: %s\n", kTool, e.what());
        return 2;
    }
}

}  // namespace levelgen
