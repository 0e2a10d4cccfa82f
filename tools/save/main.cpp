// little-orbit-save: shows and writes the game's save file, for parents' support and for tests.
//   little-orbit-save show FILE
//   little-orbit-save write FILE name=value...
// Exit codes: 0 done; 2 bad arguments, unknown member, bad value, unreadable file or failed write.

#include "core/SaveFile.h"
#include "core/gameDataSerialize.h"

#include <iostream>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace {

// Prints a save file as name=value lines, or builds a save file from arguments of the same form.
// main picks the mode by argument count and the first word. Both modes rely on the core code for
// member names, value conversion and file access. Each failure is explained on the error stream
// and returns kFailed, so standard output carries nothing but member lines.
constexpr int kFailed = 2;

int Usage() {
    std::cerr << "usage: little-orbit-save show FILE\n"
                 "       little-orbit-save write FILE name=value...\n"
                 "members, in the file's order:";
    for (const GameDataMember& m : kGameDataMembers) {
        std::cerr << ' ' << m.name;
    }
    std::cerr << "\nmembers not given to write take the first-run defaults; strLanguage="
              << kNullText << " writes a null language\n";
    return kFailed;
}

int Show(const std::string& file) {
    const LoadResult loaded = SaveFile::Load(file);
    // Tested before the record so that an absent file gets its own message; the check below must
    // stay ahead of the dereference in the loop.
    if (loaded.status == LoadStatus::Missing) {
        std::cerr << "little-orbit-save: " << file << ": no such file\n";
        return kFailed;
    }
    if (!loaded.record) {
        std::cerr << "little-orbit-save: cannot read the save file " << loaded.error << '\n';
        return kFailed;
    }
    for (const GameDataMember& m : kGameDataMembers) {
        std::cout << m.name << '=' << FormatMember(*loaded.record, m) << '\n';
    }
    return 0;
}

// Starts from the defaults, not from what FILE holds, so members left out are reset. Saving comes
// after every argument has passed, so a bad one stops the run before Save is called.
int Write(const std::string& file, std::span<char*> assignments) {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    std::set<std::string_view> given;
    for (std::string_view arg : assignments) {
        // Splits at the first '=': "a=b=c" gives name "a" and value "b=c".
        const auto eq = arg.find('=');
        if (eq == std::string_view::npos) {
            std::cerr << "little-orbit-save: \"" << arg << "\" is not of the form name=value\n";
            return kFailed;
        }
        const std::string_view name = arg.substr(0, eq);
        if (auto error = ParseMember(record, name, arg.substr(eq + 1))) {
            std::cerr << "little-orbit-save: " << *error << '\n';
            return kFailed;
        }
        // The views point into argv, which outlives the set.
        if (!given.insert(name).second) {
            std::cerr << "little-orbit-save: " << name << " is given twice\n";
            return kFailed;
        }
    }
    if (auto error = SaveFile::Save(file, record)) {
        std::cerr << "little-orbit-save: " << *error << '\n';
        return kFailed;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() == 3 && std::string_view(args[1]) == "show") {
        return Show(args[2]);
    }
    // With no assignments the subspan is empty, and write saves the plain defaults.
    if (args.size() >= 3 && std::string_view(args[1]) == "write") {
        return Write(args[2], args.subspan(3));
    }
    return Usage();
}
