/*
 * Finds the folder for the save file and creates it, open to its owner only, when it is missing.
 * An override replaces the lookup through XDG_DATA_HOME, HOME and the password database. Failure
 * gives nullopt, and is logged only when the default folder was wanted.
 */
#include "engine/platform/data_folder.h"

#include "engine/scene/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// A relative or empty HOME would put the save under whatever folder the game started in.
std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home);
    }
    // getpwuid returns null when the user has no entry, and its result lives in storage that later
    // calls may overwrite, so the path is copied at once.
    if (const passwd* entry = ::getpwuid(::getuid());
        entry && entry->pw_dir && *entry->pw_dir == '/') {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> DefaultDataFolder(std::string_view appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / appName;
    }
    if (const auto home = HomeFolder()) {
        return *home / ".local" / "share" / appName;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path>
PrivateDataFolder(const std::optional<std::filesystem::path>& override, std::string_view appName) {
    const std::optional<std::filesystem::path> folder =
        override ? override : DefaultDataFolder(appName);
    if (!folder) {
        LogError("Cannot find a home folder for the data folder (HOME is not set and the "
                 "password database names none); the game plays without saving");
        return std::nullopt;
    }
    std::error_code error;
    // An existing folder is taken as it is; its permissions are not changed.
    if (std::filesystem::is_directory(*folder, error)) {
        return folder;
    }
    // Parents get the usual permissions. An error here is ignored because mkdir then fails too and
    // supplies the reason.
    std::filesystem::create_directories(folder->parent_path(), error);
    if (::mkdir(folder->c_str(), 0700) == 0) {
        return folder;
    }
    // Saved first, as the next call can overwrite errno.
    const int why = errno;
    if (std::filesystem::is_directory(*folder, error)) {
        return folder; // made meanwhile by another start
    }
    // A folder named by the user is the caller's to report; the run stops there.
    if (!override) {
        LogError("Cannot create the data folder " + folder->string() + ": " + std::strerror(why) +
                 "; the game plays without saving");
    }
    return std::nullopt;
}

} // namespace engine
