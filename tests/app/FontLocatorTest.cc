// Where the game looks for its fonts without fontconfig: the font roots the XDG base directories
// name, and a file some folders down one of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AppTestSupport.h"
#include "app/render/FontLocator.h"

namespace {
namespace fs = std::filesystem;
using app::FontLocator;

// Sets an environment variable for one scope, or unsets it for a null value.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<std::string> Strings(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.string());
    return out;
}

TEST(FontLocatorTest, FontRootsFollowTheXdgBaseDirectories) {
    struct Case {
        const char *dataHome, *dataDirs;
        std::vector<std::string> roots;
    };
    for (const Case& c : {
             // Unset: the XDG defaults.
             Case{nullptr, nullptr, {"/home/p/.local/share/fonts", "/home/p/.fonts", "/usr/local/share/fonts", "/usr/share/fonts"}},
             Case{"/data", "/opt/share:/usr/share", {"/data/fonts", "/home/p/.fonts", "/opt/share/fonts", "/usr/share/fonts"}},
             // Relative entries and empty ones are ignored; an empty list means the defaults.
             Case{"rel", "rel/share::/x", {"/home/p/.local/share/fonts", "/home/p/.fonts", "/x/fonts"}},
             Case{"", "", {"/home/p/.local/share/fonts", "/home/p/.fonts", "/usr/local/share/fonts", "/usr/share/fonts"}},
         }) {
        EnvScope home("HOME", "/home/p"), dataHome("XDG_DATA_HOME", c.dataHome), dataDirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(Strings(FontLocator::FontRoots()), c.roots) << (c.dataHome ? c.dataHome : "(unset)") << " "
                                                              << (c.dataDirs ? c.dataDirs : "(unset)");
    }
}

TEST(FontLocatorTest, FindUnderFindsAFileSomeFoldersDownTheFirstRootThatHasIt) {
    const fs::path dir = app_test::ScratchDir("font-roots");
    const fs::path first = dir / "first", second = dir / "second";
    auto put = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "font";
    };
    // A folder named like the font is no font; too deep is not looked at.
    fs::create_directories(first / "truetype" / FontLocator::kTextFile);
    put(first / "a" / "b" / "c" / "d" / "e" / FontLocator::kEmojiFile);
    put(second / "truetype" / "dejavu" / FontLocator::kTextFile);
    put(second / "noto" / FontLocator::kEmojiFile);
    put(first / "noto" / "color" / FontLocator::kEmojiFile);

    EXPECT_EQ(FontLocator::FindUnder({first, second}, FontLocator::kTextFile), second / "truetype" / "dejavu" / FontLocator::kTextFile);
    EXPECT_EQ(FontLocator::FindUnder({first, second}, FontLocator::kEmojiFile), first / "noto" / "color" / FontLocator::kEmojiFile);
    EXPECT_EQ(FontLocator::FindUnder({dir / "missing", first}, "Other.ttf"), std::nullopt);
    fs::remove(first / "noto" / "color" / FontLocator::kEmojiFile);
    EXPECT_EQ(FontLocator::FindUnder({first}, FontLocator::kEmojiFile), std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
