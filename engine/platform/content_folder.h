#pragma once
// Where the game's cooked content is: named on the command line, named by an environment
// variable, or found beside the program (the build tree and the installed tree each keep it at
// a fixed place relative to the binary), in that order. A folder named by the user is the only
// one tried; the places beside the program are tried until one holds everything required.

#include "engine/scene/resource_store.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// Everything the search looks at.
struct ContentSearch {
    std::optional<std::filesystem::path> fromCommandLine; ///< --content DIR
    std::string environmentName;                          ///< "" for none
    std::optional<std::string> fromEnvironment;           ///< its value, when set
    std::filesystem::path programFolder;                  ///< the running binary's folder
    std::vector<std::filesystem::path> besideProgram;     ///< relative to programFolder
    std::filesystem::path fallback;                       ///< tried last; empty for none
    std::vector<RequiredResource> required;               ///< what a usable folder holds
};

/// The folder chosen, or the one-line reason none could be.
using ContentChoice = std::variant<std::filesystem::path, std::string>;

/// Picks the content folder. The reason names the folders looked in and how to point
/// elsewhere. With nothing required and nothing found, the fallback is chosen as it is.
ContentChoice FindContentFolder(const ContentSearch& search);

/// The folder of the running binary, or "" when the system cannot tell.
std::filesystem::path ProgramFolder();

} // namespace engine
