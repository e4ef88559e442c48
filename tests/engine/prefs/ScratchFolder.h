// A fresh, uniquely named folder for one test's save files, removed with everything in it when the
// test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::testing_prefs {

class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "letterloft-prefs-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
        // EXPECT, because ASSERT contains a return statement that a constructor does not allow.
        EXPECT_FALSE(path_.empty()) << "could not create a scratch folder from " << pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Two owners would both delete the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Defined further down, after the FolderNames function it calls.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// Names of the entries in the folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Throws if the folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory order is unspecified, so sorting makes exact comparisons possible.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> ScratchFolder::Names() const { return FolderNames(path_); }

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators skip nothing, so whitespace and zero bytes survive. A file that
    // cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure leaves only this helper; the calling test carries on.
    ASSERT_TRUE(out.good()) << "could not write " << file;
}

}  // namespace engine::testing_prefs
