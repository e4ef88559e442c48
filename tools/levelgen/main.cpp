// letterloft_levelgen: writes the word levels of content/levels.json from Debian's word list and
// CLDR's English emoji names, with the reviewed tables next to this file. Run by hand; the output
// is committed. The same seed makes the same pack.
//
//   build/ci/tools/levelgen/letterloft_levelgen --seed 12 --levels 300 --out content/levels.json
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "tools/ReadText.h"
#include "tools/levelgen/LevelGen.h"

namespace {

bool Read(const std::string& path, std::string& text) { return tools::ReadText("letterloft_levelgen", path, text); }

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Builds the word levels from a word list and the CLDR emoji names."};
    std::string dict = "/usr/share/dict/american-english", cldr = "/usr/share/unicode/cldr/common", tables = LEVELGEN_TABLE_DIR,
                out = "-";
    uint64_t seed = 12;
    int levels = 300;
    bool listWords = false;
    cli.add_option("--dict", dict, "Word list, one word a line")->capture_default_str();
    cli.add_option("--cldr", cldr, "CLDR's common folder (annotations/en.xml, properties/labels.txt)")->capture_default_str();
    cli.add_option("--tables", tables, "Folder of mapped.txt, excluded.txt and themes.txt")->capture_default_str();
    cli.add_option("--seed", seed, "Seed of the draw")->capture_default_str();
    cli.add_option("--levels", levels, "Number of levels")->check(CLI::Range(1, 5000))->capture_default_str();
    cli.add_option("--out", out, "File to write, - for standard output")->capture_default_str();
    cli.add_flag("--list-words", listWords, "Print the shippable words with their clue and theme instead");
    CLI11_PARSE(cli, argc, argv);

    std::string dictText, names, labels, mapped, excluded, themes;
    if (!Read(dict, dictText) || !Read(cldr + "/annotations/en.xml", names) || !Read(cldr + "/properties/labels.txt", labels) ||
        !Read(tables + "/mapped.txt", mapped) || !Read(tables + "/excluded.txt", excluded) || !Read(tables + "/themes.txt", themes))
        return 1;
    levelgen::Sources sources;
    sources.dictionary = levelgen::ReadWordList(dictText);
    sources.emojiNames = levelgen::ReadEmojiNames(names);
    levelgen::AttachLabels(sources.emojiNames, levelgen::ReadEmojiLabels(labels));
    sources.mapped = levelgen::ReadTable(mapped);
    sources.excluded = levelgen::ReadWordSet(excluded);
    sources.themes = levelgen::ReadTable(themes);
    const auto words = levelgen::ShippableWords(sources);
    std::fprintf(stderr, "letterloft_levelgen: %zu shippable words\n", words.size());
    if (listWords) {
        for (const auto& w : words) std::printf("%s\t%s\t%s\n", w.word.c_str(), w.clue.c_str(), w.theme.c_str());
        return 0;
    }
    const std::string json = levelgen::PackJson(levelgen::BuildPack(words, seed, levels));
    if (out == "-") {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    std::ofstream file(out, std::ios::binary);
    file << json;
    return file ? 0 : 1;
}
