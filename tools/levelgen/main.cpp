// letterloft_levelgen: writes the word levels of content/levels.json from Debian's word lists and
// CLDR's English emoji names and keywords, with the reviewed tables next to this file. Run by hand
// (scripts/levelgen); the output is committed. The same seed makes the same pack.
#include "tools/levelgen/LevelGenTool.h"

int main(int argc, char** argv) { return levelgen::RunTool(argc, argv); }
