/*
 * Checks how DefaultSaveFolder picks its path from XDG_DATA_HOME and HOME. ScopedEnv changes these
 * variables for the whole process and restores them at the end of the scope, so no case leaks into
 * the next.
 */
#include "engine/prefs/SaveFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for one scope and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset, which differs from set but empty.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SaveFolderTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/ada", "/srv/data/letterloft"},
        {"/srv/data/", "/home/ada", "/srv/data/letterloft"},
        {nullptr, "/home/ada", "/home/ada/.local/share/letterloft"},
        {"", "/home/ada", "/home/ada/.local/share/letterloft"},
        // A relative XDG_DATA_HOME is invalid and must be ignored, not resolved against the working folder.
        {"data", "/home/ada", "/home/ada/.local/share/letterloft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        // A purely textual comparison, so the folders need not exist.
        EXPECT_EQ(DefaultSaveFolder().lexically_normal(), std::filesystem::path(c.expected));
    }
}

TEST(SaveFolderTest, WithoutHomeVariableUsesTheUserDatabase) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const auto folder = DefaultSaveFolder();
    // The account's home is not known here, so only the shape of the path is checked.
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_TRUE(folder.string().ends_with("/.local/share/letterloft")) << folder;
}

}  // namespace
}  // namespace engine
