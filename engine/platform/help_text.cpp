/*
 * Builds the --help text, the usage hint and the version line as strings and prints nothing
 * itself. Each section is a heading followed by entries or a paragraph, all laid out by one
 * word-wrapping function. The options come from the parser's own table through OptionHelps, while
 * scenes, folders and variable names come from HelpTopics. The texts on folders and exit codes are
 * written by hand here and have to be kept in step with the code they describe.
 */
#include "engine/platform/help_text.h"

#include "engine/platform/command_line.h"

#include <sstream>

namespace engine {
namespace {

constexpr std::size_t kWidth = 80;
// Where an option's description starts, and a long-only option's name, in line with the long
// name of one that has a short one too ("  -h, --help", "      --trace").
constexpr std::size_t kDescriptionColumn = 24;
// Two spaces of margin plus the four characters of "-h, ".
constexpr std::size_t kLongOnlyIndent = 6;

// What each exit code means, for every back end; runner.h and session.h say where each comes
// from.
constexpr const char* kExitCodes[][2] = {
    {"0", "the game ended: quit from the game, --frames or --seconds reached, a second copy "
          "started from the desktop, --help or --version"},
    {"1", "an automation script's expect or waitfor failed"},
    {"2", "bad input: an option or its value, a script, missing content, no display, a "
          "--data-dir or --screenshot that cannot be written, a headless run's data folder held "
          "by another copy, memory running out"},
};

// The words of text after head, broken into lines of at most kWidth where a word fits, each
// line after the first indented to indent.
std::string Wrapped(std::string head, const std::string& text, std::size_t indent) {
    std::string lines;
    std::string line = std::move(head);
    // Reading word by word drops the original spacing, so line breaks or double spaces in a text
    // do not survive.
    std::istringstream words(text);
    bool lineHasWords = false;
    for (std::string word; words >> word;) {
        // The 1 is the joining space: after 74 characters a word of 5 still fits in 80, one of 6
        // moves down. Asking for lineHasWords lets a word too long for any line stand alone
        // instead of leaving an empty line before it.
        if (lineHasWords && line.size() + 1 + word.size() > kWidth) {
            lines += line + "\n";
            line = std::string(indent, ' ');
            lineHasWords = false;
        }
        line += (lineHasWords ? " " : "") + word;
        lineHasWords = true;
    }
    // The last line is added even without words, so an empty text still gives the head and a
    // newline.
    return lines + line + "\n";
}

std::string Paragraph(const std::string& text) {
    return Wrapped("  ", text, 2);
}

// A term and its description, as the options are listed.
std::string Entry(std::string term, const std::string& description) {
    // Keeps at least two spaces after the term. "      --frames N" has 16 characters and is padded
    // to 24; "      --screenshot FILE.png" has 27 and grows to 29, so its description starts
    // further right while the following lines stay at 24.
    term.resize(std::max(term.size() + 2, kDescriptionColumn), ' ');
    return Wrapped(std::move(term), description, kDescriptionColumn);
}

std::string OptionsSection() {
    std::string text = "Options:\n";
    for (const OptionHelp& option : OptionHelps()) {
        // OptionHelps puts a short name first, so names that begin with "--" have none and need
        // the deeper indent.
        const bool hasShortName = !option.names.starts_with("--");
        text +=
            Entry(std::string(hasShortName ? 2 : kLongOnlyIndent, ' ') + option.names, option.help);
    }
    return text + Paragraph("An option's value follows it as the next argument or after an "
                            "equals sign: --frames 60, --frames=60.");
}

// last separates the final two parts: a, b and c with " or " give "a, b or c". A single part gets
// no separator, and no parts give an empty string.
std::string Joined(const std::vector<std::string>& parts, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == parts.size() ? last : ", ") + parts[i];
    }
    return text;
}

// Lists the places in the order FindContentFolder tries them, leaving out those not configured.
// With all of them set it reads "--content DIR, else $NAME; without either, ..." followed by the
// places beside the program and the default.
std::string ContentEntry(const HelpTopics& topics) {
    std::string named = "--content DIR";
    if (!topics.contentEnvironment.empty()) {
        named += ", else $" + topics.contentEnvironment;
    }
    std::vector<std::string> places;
    for (const std::filesystem::path& place : topics.contentBesideProgram) {
        places.push_back(place.string());
    }
    std::string found;
    if (!places.empty()) {
        found = Joined(places, " or ") + " from the program's folder, the first that holds it";
    }
    if (!topics.defaultContentDir.empty()) {
        found += (found.empty() ? "" : ", else ") + topics.defaultContentDir.string();
    }
    // With no place to fall back on, the "without" clause is dropped altogether.
    if (!found.empty()) {
        found =
            (topics.contentEnvironment.empty() ? "; without it, " : "; without either, ") + found;
    }
    return Entry("  content folder", "the cooked pictures, sounds and fonts: " + named + found);
}

std::string DataEntry(const HelpTopics& topics) {
    // Follows the order in PrivateDataFolder and DefaultDataFolder; "~" stands for the home
    // however it was found.
    return Entry("  data folder", "the save file: --data-dir DIR, else $XDG_DATA_HOME/" +
                                      topics.dataFolderName + ", else ~/.local/share/" +
                                      topics.dataFolderName);
}

std::string FilesSection(const HelpTopics& topics) {
    return "Files:\n" + ContentEntry(topics) + DataEntry(topics);
}

std::string EnvironmentSection(const HelpTopics& topics) {
    std::string text = "Environment:\n";
    if (!topics.contentEnvironment.empty()) {
        text += Entry("  " + topics.contentEnvironment,
                      "the content folder, unless --content names one");
    }
    return text + Entry("  XDG_DATA_HOME", "where the data folder is made, when it is an "
                                           "absolute path and --data-dir names none");
}

std::string ScenesSection(const HelpTopics& topics) {
    std::vector<std::string> names;
    for (const std::string& scene : topics.scenes) {
        // The mark appears only if firstScene is spelled exactly as in the list.
        names.push_back(scene == topics.firstScene ? scene + " (the first)" : scene);
    }
    return "Scenes:\n" + Paragraph("--scene NAME starts in one of: " + Joined(names, ", ") + ".");
}

std::string ExitStatusSection() {
    std::string text = "Exit status:\n";
    for (const auto& [code, meaning] : kExitCodes) {
        text += Entry(std::string("  ") + code, meaning);
    }
    return text;
}

} // namespace

std::string HelpText(const std::string& program, const HelpTopics& topics) {
    std::string text = "Usage: " + program + " [OPTION]...\n";
    // The period is added here, so the summary must come without one.
    if (!topics.summary.empty()) {
        text += topics.summary + ".\n";
    }
    return text + "\n" + OptionsSection() + "\n" + ScenesSection(topics) + "\n" +
           FilesSection(topics) + "\n" + EnvironmentSection(topics) + "\n" + ExitStatusSection();
}

// Neither this line nor the version line ends in a newline; that is left to the caller.
std::string UsageHint(const std::string& program) {
    return program + " --help lists every option";
}

std::string VersionLine(const std::string& program, const std::string& version) {
    return program + " " + version;
}

} // namespace engine
