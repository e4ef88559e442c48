// docs/packs.md: the figures of every shipped pack side by side, written from the packs
// (content/levels.json, content/lang/<code>/levels.json), their difficulty tables and the figures
// the generator kept of the words behind each (docs/packs/<code>.tsv).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/levelgen/LevelGen.h"

namespace levelgen {

// What a pack's levels alone do not tell: how many words could have been played, how many pairs of
// them the lookalike tables keep apart, and how long a played word rests.
struct PackFigures {
    int shippableWords = 0;
    int lookalikePairs = 0;
    int wordRest = 0;
};

// Where a language's files lie, from the repository's top.
std::filesystem::path PackPath(const std::string& code);        // content/levels.json, content/lang/fr/levels.json
std::filesystem::path DifficultyPath(const std::string& code);  // docs/difficulty.tsv, docs/difficulty-fr.tsv
std::filesystem::path FiguresPath(const std::string& code);     // docs/packs/en.tsv

// The figures file's text, and the figures read back (InputError for a file that is not one).
std::string FiguresText(const PackFigures& figures);
PackFigures ReadFigures(std::string_view text);

// How many levels of `pack` play a word that was played fewer than `rest` levels before, and the
// fewest levels between two plays of one word (`rest` when no word comes back sooner).
std::pair<int, int> ShortRests(const std::vector<Level>& pack, int rest = kWordRest);

// docs/packs.md from the files under `top` (the repository). InputError names a missing or broken file.
std::string PacksDoc(const std::filesystem::path& top);

}  // namespace levelgen
