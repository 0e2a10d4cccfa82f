#pragma once
// Reading and writing the one save file. A save never leaves a half-written file behind: the new
// record goes to a temporary file in the same folder, is flushed to the disk and then renamed
// over the old one, so the old file stays whole until the new one is complete.

#include "core/gameDataSerialize.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Files longer than this are refused unread; a record is about 300 bytes.
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

/// Whether a load found a record, found no file, could not read the file, or read a file that
/// is not a record.
enum class LoadStatus {
    Loaded,     ///< record holds the file's values
    Missing,    ///< no file at the path: the normal state before the first run
    Unreadable, ///< something is there but cannot be opened or read; it may well be whole
    Damaged,    ///< the file was read and is not a record; error says why
};

/// The outcome of SaveFile::Load.
struct LoadResult {
    LoadStatus status = LoadStatus::Missing; ///< what was found
    std::optional<gameDataSerialize> record; ///< set exactly when status is Loaded
    std::string error;                       ///< set exactly when status is Unreadable or Damaged
};

/// The save file: the record as an MS-NRBF stream at one path.
class SaveFile {
public:
    /// Reads the record at path; never touches the file.
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& path);

    /// Replaces the file at path with record; returns an error text on failure, in which case
    /// the old file, if any, is left as it was and no temporary file remains. A file that is
    /// there but cannot be opened is never replaced: it may hold settings worth keeping.
    [[nodiscard]] static std::optional<std::string> Save(const std::filesystem::path& path,
                                                         const gameDataSerialize& record);

    /// Where a damaged file is moved aside to: path followed by ".bad".
    static std::filesystem::path AsidePath(const std::filesystem::path& path);
    /// Renames the file at path to AsidePath(path), replacing an earlier one, so that only the
    /// latest damaged file is kept; returns an error text on failure.
    [[nodiscard]] static std::optional<std::string> MoveAside(const std::filesystem::path& path);

    /// Removes the temporary files that saves into path's folder leave when the app is killed
    /// half-way ("datafiles.dat.tmp-" and six letters or digits, regular files only); returns
    /// the ones removed. Call it once at start, before any save.
    static std::vector<std::filesystem::path>
    RemoveLeftoverTemporaries(const std::filesystem::path& path);
};
