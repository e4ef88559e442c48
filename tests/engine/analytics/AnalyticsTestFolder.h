// A scratch folder for the analytics file tests, removed with everything in it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct AnalyticsTestFolder {
    // The process id separates test programs running at once, and the object's address separates
    // folders alive together in one process.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("letterloft-analytics-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    AnalyticsTestFolder() {
        // Ids and addresses can recur, so remains of a run that never reached its destructor are
        // cleared first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~AnalyticsTestFolder() { std::filesystem::remove_all(path); }
    // A copy would share the path, and whichever was destroyed first would delete the other's
    // folder.
    AnalyticsTestFolder(const AnalyticsTestFolder&) = delete;
    AnalyticsTestFolder& operator=(const AnalyticsTestFolder&) = delete;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
