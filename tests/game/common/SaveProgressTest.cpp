#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The store is flushed at the moments docs/architecture.md lists ("Saving"), all of them through
// SaveProgress: a flush of its own anywhere else in game/ is a moment nobody listed.
TEST(SaveProgress, IsTheOnlyFlushOfTheStoreInTheGame) {
    const std::filesystem::path game = std::filesystem::path(LETTERLOFT_SOURCE_DIR) / "game";
    const std::filesystem::path owner = game / "common" / "SaveProgress.cpp";
    const std::regex flush(R"((\.|->)\s*Save\s*\(\s*\))");
    std::vector<std::string> others;
    bool ownerFlushes = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!std::regex_search(line, flush)) continue;
            if (entry.path() == owner)
                ownerFlushes = true;
            else
                others.push_back(std::filesystem::relative(entry.path(), game).string() + ":" + std::to_string(number));
        }
    }
    EXPECT_TRUE(ownerFlushes) << owner << " no longer flushes the store";
    EXPECT_TRUE(others.empty()) << "the store is flushed outside SaveProgress at " << ::testing::PrintToString(others);
}

}  // namespace
