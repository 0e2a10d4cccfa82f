#pragma once
// The app's private data folder, where the save file lives.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

/// $XDG_DATA_HOME/<appName> when XDG_DATA_HOME is an absolute path, else
/// <home>/.local/share/<appName>, the home being $HOME when it is an absolute path and the
/// password database's entry for this user otherwise; none when neither names a home.
std::optional<std::filesystem::path> DefaultDataFolder(std::string_view appName);

/// The default folder, unless override is given, created with mode 0700 when missing. Returns
/// nullopt when it cannot be found or made, and says so in one line for the default folder (an
/// override is the caller's to report): the game then plays without saving.
std::optional<std::filesystem::path>
PrivateDataFolder(const std::optional<std::filesystem::path>& override, std::string_view appName);

} // namespace engine
