#pragma once
// The app's private data folder, where the save file lives.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

/// $XDG_DATA_HOME/<appName>, else ~/.local/share/<appName>, unless override is given.
/// The folder is created with mode 0700 when missing. Returns nullopt when it cannot be created,
/// and logs that for the default folder (an override is the caller's to report).
std::optional<std::filesystem::path>
PrivateDataFolder(const std::optional<std::filesystem::path>& override, std::string_view appName);

} // namespace engine
