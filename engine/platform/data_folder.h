#pragma once
// The app's private data folder, where the save file lives.

#include <filesystem>
#include <optional>

namespace engine {

/// $XDG_DATA_HOME/little-orbit, else ~/.local/share/little-orbit, unless override is given.
/// The folder is created with mode 0700 when missing. Returns nullopt (and logs) when it cannot
/// be created.
std::optional<std::filesystem::path>
PrivateDataFolder(const std::optional<std::filesystem::path>& override);

} // namespace engine
