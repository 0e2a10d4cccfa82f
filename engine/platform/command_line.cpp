/*
 * Turns the program's arguments into a RunOptions, or into one CommandLineError holding the line
 * to print. One table maps long option names to a value name, a help text and a function that
 * stores the value; the parser and the help listing both read it, so an option added there is
 * parsed and listed alike. Arguments are split, looked up, given their value and applied from left
 * to right. The first failure ends the parse, and a repeated option overwrites what it set before.
 * Options that exclude each other are compared only after the last argument.
 */
#include "engine/platform/command_line.h"

#include "engine/scene/std_compat.h"

#include <charconv>
#include <functional>
#include <map>

namespace engine {
namespace {

// apply stores the value and returns false to refuse it. A flag receives "" and uses its own
// assignment as the true result, which is why --windowed, assigning false, has to negate it.
struct Option {
    const char* valueName; // nullptr for a flag without a value
    const char* help;
    std::function<bool(RunOptions&, const std::string&)> apply;
    const char* accepts = nullptr; // what a good value is, when the help does not say
};

// from_chars ignores the locale and takes no leading space or plus sign. The test against end
// refuses trailing text: "60x" stops at the x, yet has already written 60 to out, so callers parse
// into a local and copy it only on success.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

// Beyond these no screen draws, and a typo (25 for 2.5) should not pass.
constexpr float kLeastDensity = 0.25f;
constexpr float kMostDensity = 8.0f;

// kMostFrames is 24 * 3600 * 60 = 5184000, so "5184000" passes while "5184001" and "0" are
// refused.
bool ParseFrameCount(const std::string& text, long long& out) {
    return ParseNumber(text, out) && out > 0 && out <= kMostFrames;
}

// from_chars also reads "inf" and "nan" as doubles: the upper limit stops the first, and the
// second fails since its comparisons are false.
bool ParseSeconds(const std::string& text, double& out) {
    return ParseNumber(text, out) && out > 0 && out <= kLongestRunSeconds;
}

// The option table keeps bare pointers into these two strings, so they must stay unchanged and
// cannot be temporaries.
const std::string kFramesAccepted = "a whole number from 1 to " + std::to_string(kMostFrames);
// The cast makes the message read 86400; to_string of the double would print 86400.000000.
const std::string kSecondsAccepted =
    "more than 0 and at most " + std::to_string(static_cast<long long>(kLongestRunSeconds));

// Built on the first call and never changed afterwards, so references into it stay good. The map
// sorts by name, which puts the help in alphabetical order whatever the order of the entries here.
const std::map<std::string, Option>& Options() {
    static const std::map<std::string, Option> options = {
        {"--headless",
         {nullptr, "no window, no audio device, fixed 1/60 s frames, as fast as it can",
          [](RunOptions& o, const std::string&) { return o.headless = true; }}},
        {"--frames",
         {"N", "stop after N frames",
          [](RunOptions& o, const std::string& v) {
              // With the local, a refused text leaves o.frames unset. The comma then turns a
              // successful store into true.
              long long n = 0;
              return ParseFrameCount(v, n) && (o.frames = n, true);
          },
          kFramesAccepted.c_str()}},
        {"--seconds",
         {"S", "stop after S seconds of game time",
          [](RunOptions& o, const std::string& v) {
              double s = 0;
              return ParseSeconds(v, s) && (o.seconds = s, true);
          },
          kSecondsAccepted.c_str()}},
        {"--trace",
         {nullptr, "print scene loads, events, sounds and log lines with the game time",
          [](RunOptions& o, const std::string&) { return o.trace = true; }}},
        {"--seed",
         {"N", "seed the random generator",
          [](RunOptions& o, const std::string& v) {
              // Zero is a valid seed, and the full 64-bit range is accepted. "-1" is refused
              // because from_chars takes no minus sign for an unsigned type.
              std::uint64_t n = 0;
              return ParseNumber(v, n) && (o.seed = n, true);
          }}},
        {"--data-dir",
         {"DIR", "keep the save file in DIR",
          [](RunOptions& o, const std::string& v) { return !v.empty() && (o.dataDir = v, true); }}},
        {"--clean-exit",
         {nullptr, "close sound, window and SDL before exiting (sanitizer and leak runs)",
          [](RunOptions& o, const std::string&) { return o.cleanExit = true; }}},
        {"--content",
         {"DIR", "read cooked content from DIR",
          [](RunOptions& o, const std::string& v) {
              // ReadValue already refuses "--content=", but an empty separate argument (--content
              // "") gets this far and is turned down here.
              return !v.empty() && (o.contentDir = v, true);
          }}},
        {"--scene",
         {"NAME", "start in the named scene",
          [](RunOptions& o, const std::string& v) { return !v.empty() && (o.scene = v, true); }}},
        {"--fullscreen",
         {nullptr, "start full screen (F11 toggles)",
          [](RunOptions& o, const std::string&) { return o.fullscreen = true; }}},
        // After --fullscreen (a desktop entry's command line plus the user's), the later wins.
        {"--windowed",
         {nullptr, "start in a window, also after --fullscreen (F11 toggles)",
          [](RunOptions& o, const std::string&) { return !(o.fullscreen = false); }}},
        {"--software",
         {nullptr, "draw with the software renderer (the default where OpenGL is software)",
          [](RunOptions& o, const std::string&) { return o.software = true; }}},
        {"--gl",
         {nullptr, "draw with OpenGL even where it only draws in software (Xvfb, llvmpipe)",
          [](RunOptions& o, const std::string&) { return o.gl = true; }}},
        {"--density",
         {"S",
          "choose pictures as for S screen pixels per canvas pixel (0.25 to 8; default: "
          "the display's, 1 headless)",
          [](RunOptions& o, const std::string& v) {
              // Both ends count: 0.25 and 8 are exact as floats. A "nan" fails the comparisons.
              float s = 0;
              return ParseNumber(v, s) && s >= kLeastDensity && s <= kMostDensity &&
                     (o.density = s, true);
          }}},
        {"--screenshot",
         {"FILE.png", "write the last frame to FILE.png at exit",
          [](RunOptions& o, const std::string& v) {
              return !v.empty() && (o.screenshot = v, true);
          }}},
        {"--script",
         {"FILE", "drive the game with an automation script",
          [](RunOptions& o, const std::string& v) { return !v.empty() && (o.script = v, true); }}},
        {"--help",
         {nullptr, "show this help and exit",
          [](RunOptions& o, const std::string&) { return o.help = true; }}},
        {"--version",
         {nullptr, "print the version and exit",
          [](RunOptions& o, const std::string&) { return o.version = true; }}},
    };
    return options;
}

// The one short option: what someone lost tries first.
const std::map<std::string, std::string>& ShortNames() {
    // Each long name here must be a key of Options(), or the short one would be reported as
    // unknown.
    static const std::map<std::string, std::string> names = {{"-h", "--help"}};
    return names;
}

// One argument as an option's name and, for "--name=value", the value it carries.
struct Argument {
    std::string name;
    // nullopt means there was no equals sign; "--frames=" carries an empty string instead, and the
    // two lead to different errors.
    std::optional<std::string> attached;
};

// Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b". Anything without a
// leading "--" stays whole: "-h=x" is not found as a short name and ends up as an unknown option.
Argument SplitArgument(const std::string& arg) {
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
        return {arg.substr(0, equals), arg.substr(equals + 1)};
    }
    if (const auto found = ShortNames().find(arg); found != ShortNames().end()) {
        return {found->second, std::nullopt};
    }
    return {arg, std::nullopt};
}

// The value of the option at args[i], after "=" or as the next argument (then i moves past it);
// "" for a flag.
std::variant<std::string, CommandLineError> ReadValue(const std::vector<std::string>& args,
                                                      std::size_t& i, const Argument& argument,
                                                      const Option& option) {
    // A flag leaves the next argument alone. Even "--trace=" is an error, because the empty
    // attached value is still a value.
    if (!option.valueName) {
        if (argument.attached) {
            return CommandLineError{argument.name + " takes no value (given " + args[i] + ")"};
        }
        return std::string();
    }
    if (argument.attached) {
        if (argument.attached->empty()) {
            return CommandLineError{argument.name + " needs a value " + option.valueName +
                                    " after the ="};
        }
        return *argument.attached;
    }
    if (i + 1 >= args.size()) {
        return CommandLineError{argument.name + " needs a value " + option.valueName};
    }
    // "--data-dir --frames 9" forgot the folder; it must not become one named "--frames".
    if (args[i + 1].starts_with("--")) {
        return CommandLineError{argument.name + " needs a value " + option.valueName +
                                ", not the option " + args[i + 1]};
    }
    // This moves the caller's index onto the value, and the loop's own increment then steps past
    // it: in "--frames 60 --trace", i goes from 0 to 1 here and to 2 in the loop. A value with a
    // single dash, such as "-5", is taken and left for apply to judge.
    return args[++i];
}

} // namespace

// GCC announces these sanitizers with macros, Clang through __has_feature. That test needs its own
// nested #if, since a preprocessor without __has_feature could not parse the call.
bool CleanExitBuild() {
#if defined(LO_CLEAN_EXIT) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) ||                           \
    __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::variant<RunOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    RunOptions options;
    // Replaces the struct's default of true, which is meant for runs started from code.
    // --clean-exit can only switch it on.
    options.cleanExit = CleanExitBuild();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Argument argument = SplitArgument(args[i]);
        auto found = Options().find(argument.name);
        if (found == Options().end()) {
            return CommandLineError{"unknown option: " + args[i]};
        }
        const Option& option = found->second;
        // i may point at the value after this call, so the messages below use argument.name and
        // not args[i].
        auto value = ReadValue(args, i, argument, option);
        if (auto* error = std::get_if<CommandLineError>(&value)) {
            return *error;
        }
        const std::string& text = std::get<std::string>(value);
        // "--frames 0" ends here as "bad value for --frames: 0 (a whole number from 1 to
        // 5184000)".
        if (!option.apply(options, text)) {
            return CommandLineError{
                "bad value for " + argument.name + ": " + text +
                (option.accepts ? std::string(" (") + option.accepts + ")" : std::string())};
        }
    }
    // Tested after the loop so that the order of the two does not matter; here the later one does
    // not win.
    if (options.software && options.gl) {
        return CommandLineError{"--software and --gl exclude each other"};
    }
    return options;
}

std::vector<OptionHelp> OptionHelps() {
    std::vector<OptionHelp> helps;
    for (const auto& [name, option] : Options()) {
        std::string names;
        for (const auto& [shortName, longName] : ShortNames()) {
            // Puts "-h, " in front of "--help" and nothing in front of a name without a short
            // form.
            names += longName == name ? shortName + ", " : "";
        }
        names += name + (option.valueName ? std::string(" ") + option.valueName : "");
        helps.push_back({names, option.help});
    }
    return helps;
}

} // namespace engine
