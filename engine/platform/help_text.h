#pragma once
// The text --help prints: the options, the scenes it can start in, where the game reads its
// content and keeps its save, and what its exit codes mean. The build turns the same text
// into the manual page (help2man), so it names places as rules, never as this machine's paths.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What the help says beyond the options.
struct HelpTopics {
    /// One line under the usage line saying what the program is; "" for none.
    std::string summary;
    /// The environment variable that names the content folder ("" for none).
    std::string contentEnvironment;
    /// Where the content lies relative to the program's folder, in the order tried.
    std::vector<std::filesystem::path> contentBesideProgram;
    /// Tried last; empty for none.
    std::filesystem::path defaultContentDir;
    /// The data folder's name under $XDG_DATA_HOME or ~/.local/share.
    std::string dataFolderName;
    /// Every scene --scene takes, and the one the game starts in.
    std::vector<std::string> scenes;
    std::string firstScene;
};

/// The whole help text for the program named (the file name it was started by).
std::string HelpText(const std::string& program, const HelpTopics& topics);

/// The line printed after a command line error: where the options are listed.
std::string UsageHint(const std::string& program);

/// The line --version prints: the program's name and its version.
std::string VersionLine(const std::string& program, const std::string& version);

} // namespace engine
