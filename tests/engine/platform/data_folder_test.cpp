/*
 * Checks where the save folder goes and that it is made readable by its owner alone.
 * PrivateDataFolder is driven through an override, XDG_DATA_HOME and HOME, and DefaultDataFolder
 * through HOME and the password database. As the environment belongs to the whole process, the
 * fixture saves both variables before each test and restores them after it, and the folders that
 * get created lie under a temporary one.
 */
#include "engine/platform/data_folder.h"

#include "tests/support/TempFolder.h"

#include "engine/scene/log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives only the permission bits. A folder that cannot be read by stat gives 0, which cannot equal
// the 0700 the tests expect, so a missing folder fails the comparison.
mode_t Mode(const std::filesystem::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Puts XDG_DATA_HOME and HOME back as they were.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Copies the text, since a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept as nullopt, apart from one set to an empty string.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs even when an ASSERT has ended the test early, so changed variables do not leak into the
    // next test. A variable that was unset is unset again, not left empty.
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    TempFolder temp;

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(DataFolderTest, MadePrivateUnderXdgDataHome) {
    ::setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    const auto folder = engine::PrivateDataFolder(std::nullopt, "little-orbit");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, temp.Path() / "xdg" / "little-orbit");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
    EXPECT_EQ(Mode(*folder), 0700u);
}

TEST_F(DataFolderTest, AnOverrideWinsAndARelativeXdgDataHomeIsIgnored) {
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    const auto overridden = engine::PrivateDataFolder(temp.Path() / "mine", "little-orbit");
    ASSERT_TRUE(overridden.has_value());
    // The override is the data folder itself: the game's name is not appended, unlike under
    // XDG_DATA_HOME or HOME.
    EXPECT_EQ(*overridden, temp.Path() / "mine");
    EXPECT_EQ(Mode(*overridden), 0700u);
    ::setenv("HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(engine::PrivateDataFolder(std::nullopt, "little-orbit"),
              temp.Path() / ".local" / "share" / "little-orbit");
}

// An empty, unset or relative HOME would put the save under the folder the game started in:
// the home comes from the password database instead.
TEST_F(DataFolderTest, WithoutAnAbsoluteHomeTheHomeComesFromThePasswordDatabase) {
    ::unsetenv("XDG_DATA_HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // Built at once because getpwuid returns a pointer to static storage that a later call may
    // overwrite.
    const std::filesystem::path expected =
        std::filesystem::path(entry->pw_dir) / ".local" / "share" / "little-orbit";
    // nullptr stands for HOME being unset, which setenv cannot express.
    for (const char* home : std::initializer_list<const char*>{"", "relative/home", nullptr}) {
        if (home) {
            ::setenv("HOME", home, 1);
        } else {
            ::unsetenv("HOME");
        }
        EXPECT_EQ(engine::DefaultDataFolder("little-orbit"), expected)
            << (home ? home : "HOME unset");
    }
}

// XDG_DATA_HOME naming a file: one line at start, and no folder, so the game plays without
// saving.
TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsOneLine) {
    // No folder can be made beneath a plain file, whoever runs the test, so this fails without
    // relying on permissions.
    temp.Write("plain-file", "not a folder");
    ::setenv("XDG_DATA_HOME", (temp.Path() / "plain-file").c_str(), 1);
    engine::LogCapture log;
    EXPECT_EQ(engine::PrivateDataFolder(std::nullopt, "little-orbit"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_NE(log.Lines()[0].text.find((temp.Path() / "plain-file" / "little-orbit").string()),
              std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("plays without saving"), std::string::npos);
}

} // namespace
