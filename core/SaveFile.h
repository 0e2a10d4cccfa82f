#pragma once
// Reading and writing the one save file. A save never leaves a half-written file behind: the new
// record goes to a temporary file in the same folder, is flushed to the disk and then renamed
// over the old one, so the old file stays whole until the new one is complete.

#include "core/gameDataSerialize.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

/// Files longer than this are refused unread; a record is about 300 bytes.
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

/// Whether a load found a record, found no file, or found a file that is not a record.
enum class LoadStatus {
    Loaded,  ///< record holds the file's values
    Missing, ///< no file at the path: the normal state before the first run
    Damaged, ///< the file exists but is unreadable or not a record; error says why
};

/// The outcome of SaveFile::Load.
struct LoadResult {
    LoadStatus status = LoadStatus::Missing; ///< what was found
    std::optional<gameDataSerialize> record; ///< set exactly when status is Loaded
    std::string error;                       ///< set exactly when status is Damaged
};

/// The save file: the record as an MS-NRBF stream at one path.
class SaveFile {
public:
    /// Reads the record at path; never touches the file.
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& path);

    /// Replaces the file at path with record; returns an error text on failure, in which case
    /// the old file, if any, is left as it was and no temporary file remains.
    [[nodiscard]] static std::optional<std::string> Save(const std::filesystem::path& path,
                                                         const gameDataSerialize& record);
};
