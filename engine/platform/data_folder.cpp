#include "engine/platform/data_folder.h"

#include "engine/scene/log.h"

#include <cstdlib>
#include <sys/stat.h>

namespace engine {
namespace {

std::filesystem::path DefaultFolder(std::string_view appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / appName;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / appName;
}

} // namespace

std::optional<std::filesystem::path>
PrivateDataFolder(const std::optional<std::filesystem::path>& override, std::string_view appName) {
    std::filesystem::path folder = override ? *override : DefaultFolder(appName);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder.parent_path(), error);
        if (::mkdir(folder.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder, error)) {
            // A folder named by the user is the caller's to report; the run stops there.
            if (!override) {
                LogError("Cannot create the data folder " + folder.string());
            }
            return std::nullopt;
        }
    }
    return folder;
}

} // namespace engine
