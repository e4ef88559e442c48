// letterloft_levelgen: writes the word levels of content/levels.json, or of another language's pack
// (content/lang/), from Debian's word lists and CLDR's emoji names and keywords, with the reviewed
// tables next to this file (tables/ for the other languages). Run by hand (scripts/levelgen); the
// output is committed. The same seed makes the same pack.
#include "tools/levelgen/LevelGenTool.h"

int main(int argc, char** argv) { return levelgen::RunTool(argc, argv); }
