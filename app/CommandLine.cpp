#include "app/CommandLine.h"

#include <cstdio>
#include <memory>

#include "Version.h"

namespace app {
namespace {

// CLI11 writes a captured default as "--seconds FLOAT=10", easily read as part of the type; this
// says it in the option's text instead: "... to run (default: 10)".
class DefaultsInWords final : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override {
        std::string opts = CLI::Formatter::make_option_opts(opt);
        if (!ShowsDefault(opt)) return opts;
        // The base writes " TYPE=DEFAULT" first (or "=DEFAULT" without a type name).
        const std::string type = opt->get_type_name().empty() ? std::string() : " " + get_label(opt->get_type_name());
        const std::string written = type + "=" + opt->get_default_str();
        if (opts.compare(0, written.size(), written) == 0) opts.erase(type.size(), written.size() - type.size());
        return opts;
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string text = CLI::Formatter::make_option_desc(opt);
        if (ShowsDefault(opt)) text += " (default: " + opt->get_default_str() + ")";
        return text;
    }

private:
    // Flags take no value, so the value they start from is no default to speak of.
    static bool ShowsDefault(const CLI::Option* opt) {
        return opt->get_option_text().empty() && opt->get_type_size() != 0 && !opt->get_default_str().empty();
    }
};

}  // namespace

std::string VersionLine(std::string_view program) { return std::string(program) + " " + LETTERLOFT_VERSION; }

CommandLine::CommandLine(std::string program, std::string description)
    : program_(std::move(program)), cli_(std::move(description), program_) {
    cli_.formatter(std::make_shared<DefaultsInWords>());
    cli_.set_version_flag("--version", VersionLine(program_), "Print the program's name and version, and exit");
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
    try {
        cli_.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Help and version print on stdout and succeed; everything else is a usage error.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli_.exit(e);
        return UsageError(e.what());
    }
}

int CommandLine::UsageError(std::string_view message) const {
    std::fprintf(stderr, "%s: %.*s\nRun %s --help for the options.\n", program_.c_str(), static_cast<int>(message.size()),
                 message.data(), program_.c_str());
    return kExitUsage;
}

}  // namespace app
