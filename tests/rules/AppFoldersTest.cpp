/*
 * Checks the folders DefaultAppFolders picks from the environment, with the XDG variables set and
 * unset. ScopedVariable changes the variables and puts them back when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "rules/AppFolders.h"

namespace chess {
namespace {

// Sets an environment variable for the test's length (unset when value is empty).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // A variable that existed but was empty comes back empty; one that was missing is removed
        // again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppFolders, TheDefaultsAreTheXdgFoldersAndTheShippedData) {
    struct Case {
        const char* dataHome;
        const char* cacheHome;
        const char* privateData;
        const char* cache;
    };
    const Case cases[] = {
        {"/x/data", "/x/cache", "/x/data/chess", "/x/cache/chess"},
        {"", "", "/home/ann/.local/share/chess", "/home/ann/.cache/chess"},  // unset: HOME
    };
    // Stays outside the loop because the second row builds both expected paths from it.
    const ScopedVariable home("HOME", "/home/ann");
    for (const Case& c : cases) {
        const ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        const ScopedVariable cache("XDG_CACHE_HOME", c.cacheHome);
        const AppFolders folders = DefaultAppFolders();
        EXPECT_EQ(folders.privateData, std::filesystem::path(c.privateData)) << c.dataHome;
        EXPECT_EQ(folders.cache, std::filesystem::path(c.cache)) << c.cacheHome;
        EXPECT_EQ(folders.readOnlyData, std::filesystem::path(CHESS_DATA_DIR));
    }
}

}  // namespace
}  // namespace chess
