#pragma once
// A table of save files that are there but cannot be opened or read: a file of mode 000, a
// symbolic link to itself, a folder, a FIFO or a device in its place, a link to a folder, to
// nothing, or to a file that opens but fails to read. Each may be a good save behind a fault of its
// own, so nothing may replace it. Root opens a file of mode 000 all the same, so under root
// (as in CI) the rows that need it run with the permission-override capabilities set aside.

#include "SampleRecords.h"
#include "tests/support/TempFolder.h"

#include "core/SaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    if (std::filesystem::is_fifo(status)) {
        return "fifo"; // reading it would wait for a writer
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
            {"Folder",
             [](const std::filesystem::path& path) {
                 std::filesystem::create_directory(path);
                 std::ofstream(path / "keep") << "x";
             }},
            {"Fifo",
             [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
            {"LinkToFolder",
             [](const std::filesystem::path& path) { std::filesystem::create_symlink("/", path); }},
            {"LinkToDevice",
             [](const std::filesystem::path& path) {
                 std::filesystem::create_symlink("/dev/null", path);
             }},
            // A regular file that opens and then fails to read: memory at address 0 is never
            // mapped, so reading this file from its start fails with EIO.
            {"LinkToAFileThatFailsToRead",
             [](const std::filesystem::path& path) {
                 std::filesystem::create_symlink("/proc/self/mem", path);
             }},
            // It may name a save on a drive that is not there now.
            {"LinkToNothing", [](const std::filesystem::path& path) {
                 std::filesystem::create_symlink("absent-drive/datafiles.dat", path);
             }}};
}

/// While it lives, this thread is refused files as an ordinary user is: root's capabilities
/// to override file permissions leave the effective set, and come back when it goes.
class WithoutPermissionOverride {
public:
    explicit WithoutPermissionOverride(bool wanted) {
        if (!wanted || !RunningAsRoot() || !Capabilities(SYS_capget)) {
            return;
        }
        m_saved = m_caps[0].effective;
        m_caps[0].effective &= ~(CapBit(CAP_DAC_OVERRIDE) | CapBit(CAP_DAC_READ_SEARCH));
        m_dropped = Capabilities(SYS_capset);
        EXPECT_TRUE(m_dropped) << "cannot set aside the permission override";
    }
    ~WithoutPermissionOverride() {
        if (m_dropped) {
            m_caps[0].effective = m_saved;
            Capabilities(SYS_capset);
        }
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    static std::uint32_t CapBit(int cap) { return std::uint32_t{1} << cap; }
    bool Capabilities(long call) { return ::syscall(call, &m_header, m_caps) == 0; }
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_caps[_LINUX_CAPABILITY_U32S_3]{};
    std::uint32_t m_saved = 0;
    bool m_dropped = false;
};

/// Makes a row refused to root too for the rest of the test (see WithoutPermissionOverride).
#define REFUSE_AS_AN_ORDINARY_USER(c)                                                              \
    const WithoutPermissionOverride permissionOverrideSetAside(!(c).refusedToRootToo)
