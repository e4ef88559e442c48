// The level generator's command line (letterloft_levelgen): reads the Debian data and the reviewed
// tables, writes the pack and its difficulty table, and reports the pack's figures on stderr.
#pragma once

namespace levelgen {

// Returns the exit status: 0 done, 2 bad input (a missing or broken data file, words too few for
// the pack, a bad option), 1 an output that could not be written. Every failure prints why.
int RunTool(int argc, const char* const* argv);

}  // namespace levelgen
