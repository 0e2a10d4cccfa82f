#pragma once
// The game binary's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// True when this build tears everything down at exit by default: built with LO_CLEAN_EXIT
/// or with a sanitizer.
bool CleanExitBuild();

/// The longest run the command line or a script may ask for: one day, in game seconds and in
/// frames at 60 a second. Longer is taken for a typo (or "inf"), not a run anyone waits out.
inline constexpr double kLongestRunSeconds = 24.0 * 3600;
inline constexpr long long kMostFrames = 24LL * 3600 * 60;

/// Everything the command line can set.
struct RunOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool trace = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    bool fullscreen = false;
    bool software = false;
    /// The accelerated renderer even where OpenGL would only draw in software.
    bool gl = false;
    /// Screen pixels per canvas pixel to choose pictures for, instead of the display's (1 when
    /// headless); the same for the whole run.
    std::optional<float> density;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    std::optional<std::string> scene;
    bool help = false;
    bool version = false;
    /// Close the mixer, the renderer and SDL and return from the run; false ends the process
    /// as soon as the run's last save is on disk. Runs from code (tests) return; the command
    /// line starts from CleanExitBuild() and --clean-exit sets it.
    bool cleanExit = true;
};

/// A command line that could not be read: the one line to print.
struct CommandLineError {
    std::string message;
};

/// Reads the arguments (without the program name). An option's value follows it as the next
/// argument ("--frames 60"), which never starts with "--", or after an equals sign
/// ("--frames=60", "--data-dir=--odd-name"); "-h" is "--help".
std::variant<RunOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

/// One option as the help lists it.
struct OptionHelp {
    std::string names; ///< its short name, its long name and its value ("-h, --help", "--frames N")
    std::string help;  ///< what it does
};

/// Every option, in the order of their long names.
std::vector<OptionHelp> OptionHelps();

} // namespace engine
