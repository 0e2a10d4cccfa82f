#pragma once
// A table of save files that are there but cannot be opened or read: a file of mode 000 (only
// a user other than root is refused it), a symbolic link to itself, a folder in its place.
// Each may be a good save behind a fault of its own, so nothing may replace it.

#include "SampleRecords.h"
#include "tests/support/TempFolder.h"

#include "core/SaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

struct UnreadableCase {
    std::string label;
    std::function<void(const std::filesystem::path&)> make;
    bool refusedToRootToo = true; ///< false when root opens it all the same
};

inline void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.label;
}

/// What lies at path, so a test can tell that nothing touched it.
inline std::string Describe(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::is_symlink(status)) {
        return "link to " + std::filesystem::read_symlink(path, ec).string();
    }
    if (std::filesystem::is_directory(status)) {
        return "folder";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add, ec);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::remove, ec);
    return "file of " + std::to_string(bytes.size()) + " bytes";
}

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

inline std::vector<UnreadableCase> UnreadableFiles() {
    return {{"ModeZero",
             [](const std::filesystem::path& path) {
                 ASSERT_EQ(SaveFile::Save(path, SampleRecord()), std::nullopt);
                 std::filesystem::permissions(path, std::filesystem::perms::none);
             },
             false},
            {"LinkToItself",
             [](const std::filesystem::path& path) {
                 std::filesystem::create_symlink(path.filename(), path);
             }},
            {"Folder", [](const std::filesystem::path& path) {
                 std::filesystem::create_directory(path);
                 std::ofstream(path / "keep") << "x";
             }}};
}

/// Skips a row that root would open all the same.
#define SKIP_UNLESS_REFUSED(c)                                                                     \
    if (!(c).refusedToRootToo && RunningAsRoot()) {                                                \
        GTEST_SKIP() << "root opens a file of mode 000";                                           \
    }
