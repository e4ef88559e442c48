// What every command line of ours does the same way: `--version` prints "<program> <version>",
// `--help` gives each option's default, and a usage error goes to stderr with exit status 2 (the
// status of bad content too), not CLI11's own codes.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The exit status of a command line that cannot be read.
inline constexpr int kExitUsage = 2;

// "letterloft 0.1": the program's name and the project's version.
std::string VersionLine(std::string_view program);

// A command line named `program` (the name its messages start with) that answers --version and
// shows every captured default in its help as "(default: X)".
class CommandLine {
public:
    CommandLine(std::string program, std::string description);

    CLI::App& options() { return cli_; }

    // Reads the arguments. Returns the exit status when the program should stop here: 0 after
    // --help or --version (on stdout), kExitUsage after a usage error (on stderr).
    std::optional<int> Parse(int argc, const char* const* argv);

    // A usage error found after parsing (a value only the program can judge): printed as Parse
    // prints one. Returns kExitUsage.
    int UsageError(std::string_view message) const;

private:
    std::string program_;
    CLI::App cli_;
};

}  // namespace app
