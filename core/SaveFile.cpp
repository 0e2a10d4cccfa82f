#include "core/SaveFile.h"

#include "engine/nrbf/nrbf_reader.h"
#include "engine/nrbf/nrbf_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Owns a new temporary file: closes it and, unless it was kept, removes it again.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern)
        : m_path(std::move(pattern)), m_fd(::mkstemp(m_path.data())), m_created(m_fd >= 0) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (m_created && !m_kept) {
            ::unlink(m_path.c_str());
        }
    }

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

    // Some file systems report a failed write only here, so the result counts.
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    int m_fd;
    bool m_created;
    bool m_kept = false;
};

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail a save.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "datafiles.dat.tmp-" followed by what mkstemp puts in place of XXXXXX.
bool IsTemporaryOf(const std::string& name, const std::string& saveName) {
    const std::string prefix = saveName + ".tmp-";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Reads at most limit bytes of the open file at fd; false on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

// Closes a descriptor when it goes out of scope.
struct FdCloser {
    explicit FdCloser(int opened) : fd(opened) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int fd;
};

} // namespace

LoadResult SaveFile::Load(const std::filesystem::path& path) {
    const auto unreadable = [&](const std::string& why) {
        return LoadResult{LoadStatus::Unreadable, std::nullopt, path.string() + ": " + why};
    };
    // Never blocks: a FIFO or a device in the file's place opens at once and is turned away by
    // what it is, before anything is read from it.
    const FdCloser file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd < 0) {
        if (errno == ENOENT) {
            std::error_code ec;
            const bool linked =
                std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
            return linked ? unreadable("a link to nothing") : LoadResult{};
        }
        return unreadable(std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        return unreadable(std::string("cannot look at it: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return unreadable("not a regular file");
    }
    // One byte more than allowed tells an overlong file from one of exactly the limit.
    std::vector<std::uint8_t> bytes;
    if (!ReadUpTo(file.fd, kMaxSaveFileBytes + 1, bytes)) {
        return unreadable(std::string("read error: ") + std::strerror(errno));
    }
    const auto damaged = [&](const std::string& why) {
        return LoadResult{LoadStatus::Damaged, std::nullopt, path.string() + ": " + why};
    };
    if (bytes.size() > kMaxSaveFileBytes) {
        return damaged("longer than " + std::to_string(kMaxSaveFileBytes) + " bytes");
    }
    const engine::nrbf::ReadResult stream = engine::nrbf::Read(bytes);
    if (!stream) {
        return damaged(stream.error);
    }
    GameDataResult record = FromClassObject(*stream.object);
    if (!record.record) {
        return damaged(record.error);
    }
    return {LoadStatus::Loaded, std::move(record.record), {}};
}

std::optional<std::string> SaveFile::Save(const std::filesystem::path& path,
                                          const gameDataSerialize& record) {
    // What the load could not read may be a good save behind a permission or a disk fault, or
    // something that is no save at all (a FIFO, a device, a folder behind a link); writing the
    // new record in its place would lose it for good.
    if (const LoadResult there = Load(path); there.status == LoadStatus::Unreadable) {
        return "will not replace " + there.error;
    }
    const std::vector<std::uint8_t> bytes = engine::nrbf::Write(record.ToClassObject());
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    TemporaryFile temp(path.string() + ".tmp-XXXXXX");
    if (!temp.IsOpen()) {
        return SystemError("cannot create a temporary file beside", path);
    }
    if (!WriteAll(temp.Fd(), bytes)) {
        return SystemError("cannot write", temp.Path());
    }
    if (::fsync(temp.Fd()) != 0) {
        return SystemError("cannot flush", temp.Path());
    }
    if (!temp.Close()) {
        return SystemError("cannot close", temp.Path());
    }
    if (::rename(temp.Path().c_str(), path.c_str()) != 0) {
        return SystemError("cannot replace", path);
    }
    temp.Keep();
    SyncFolder(folder);
    return std::nullopt;
}

std::filesystem::path SaveFile::AsidePath(const std::filesystem::path& path) {
    return path.string() + ".bad";
}

std::optional<std::string> SaveFile::MoveAside(const std::filesystem::path& path) {
    if (::rename(path.c_str(), AsidePath(path).c_str()) != 0) {
        return SystemError("cannot move aside", path);
    }
    return std::nullopt;
}

std::vector<std::filesystem::path>
SaveFile::RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string saveName = path.filename().string();
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!IsTemporaryOf(it->path().filename().string(), saveName) ||
            !it->is_regular_file(typeError) || it->is_symlink(typeError)) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) {
            removed.push_back(it->path());
        }
    }
    return removed;
}
