/*
 * Chooses the folder the game reads its content from, or gives a one-line reason why none will do.
 * A folder from the command line, or else from the environment, is judged alone and its failure is
 * final. Otherwise the places beside the program and then the fallback are tried in order. Both
 * routes use the same test, which stops at the first required resource that is lacking, and the
 * failures met on the way make up the final message.
 */
#include "engine/platform/content_folder.h"

#include "engine/scene/resource_store.h"

#include <SDL.h>

#include <optional>
#include <string_view>

namespace engine {
namespace {

// The first required resource the folder lacks, as "FILE missing" (and why, when a file is there
// but cannot serve); nullopt when it has them all.
std::optional<std::string> FirstMissing(const std::filesystem::path& folder,
                                        const std::vector<RequiredResource>& required) {
    // Indexing the whole folder (every name case-folded) costs a start a few milliseconds:
    // only done for a resource not found under its own spelling.
    std::optional<ResourceStore> store;
    // Extensions are tried in the order listed, so an earlier one wins when several files exist.
    // The error_code overload lets a path that cannot be examined count as not found instead of
    // throwing.
    auto find = [&](const RequiredResource& resource,
                    const std::vector<std::string_view>& extensions) {
        for (const std::string_view extension : extensions) {
            std::error_code error;
            const std::filesystem::path exact = folder / (resource.path + std::string(extension));
            if (std::filesystem::is_regular_file(exact, error)) {
                return std::optional(exact);
            }
        }
        // Built at most once for the folder and then shared by the remaining resources.
        if (!store) {
            store.emplace(folder);
        }
        return store->Find(resource.path, extensions);
    };
    for (const RequiredResource& resource : required) {
        const std::vector<std::string_view> extensions(resource.extensions.begin(),
                                                       resource.extensions.end());
        const auto file = find(resource, extensions);
        if (!file) {
            return resource.path + (extensions.empty() ? "" : std::string(extensions.front())) +
                   " missing";
        }
        // The check is optional; a resource without one passes as soon as its file is found.
        if (const auto unusable = resource.check ? resource.check(*file) : std::nullopt) {
            return file->lexically_relative(folder).generic_string() + " missing (the file there " +
                   *unusable + ")";
        }
    }
    return std::nullopt;
}

// The empty path is refused explicitly, and a failed lookup reads as no folder because the
// error_code overload does not throw.
bool IsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

std::string HowToPointElsewhere(const ContentSearch& search) {
    std::string how = "point to the cooked content folder with --content DIR";
    if (!search.environmentName.empty()) {
        how += " or " + search.environmentName + "=DIR";
    }
    return how;
}

// A folder the user named: it alone is tried.
ContentChoice Named(const std::filesystem::path& folder, const std::string& namedBy,
                    const ContentSearch& search) {
    // The type returned decides the outcome: a string is a reason for failure, a path is the
    // chosen folder.
    if (!IsFolder(folder)) {
        return namedBy + " " + folder.string() + ": no such folder";
    }
    if (auto missing = FirstMissing(folder, search.required)) {
        return "no game content in " + folder.string() + " (named by " + namedBy + ", " + *missing +
               "); " + HowToPointElsewhere(search);
    }
    return folder;
}

} // namespace

ContentChoice FindContentFolder(const ContentSearch& search) {
    if (search.fromCommandLine) {
        return Named(*search.fromCommandLine, "--content", search);
    }
    // An empty variable counts as unset and the search goes on, whereas an empty path from the
    // command line is still tried and fails.
    if (search.fromEnvironment && !search.fromEnvironment->empty()) {
        return Named(*search.fromEnvironment, search.environmentName, search);
    }
    std::vector<std::filesystem::path> places;
    for (const std::filesystem::path& relative : search.besideProgram) {
        // Without a known program folder these places would be resolved against the current
        // directory, so they are skipped.
        if (!search.programFolder.empty()) {
            // Normalizing works on the text alone: "/opt/game/bin" with "../share" becomes
            // "/opt/game/share", which keeps the messages short.
            places.push_back((search.programFolder / relative).lexically_normal());
        }
    }
    if (!search.fallback.empty()) {
        places.push_back(search.fallback);
    }
    std::string lookedIn;
    for (const std::filesystem::path& place : places) {
        const auto missing = IsFolder(place) ? FirstMissing(place, search.required)
                                             : std::optional<std::string>("no such folder");
        if (!missing) {
            return place;
        }
        lookedIn += (lookedIn.empty() ? "" : ", ") + place.string() + ": " + *missing;
    }
    // Reached only when no place was an existing folder, since with nothing required the first one
    // that exists has already been returned. The fallback may be missing or empty here.
    if (search.required.empty()) {
        return search.fallback;
    }
    return "no game content found (looked in " + (lookedIn.empty() ? "no folder" : lookedIn) +
           "); " + HowToPointElsewhere(search);
}

std::filesystem::path ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    // The path copies the characters, so SDL's buffer, which the caller owns, can be freed
    // straight away.
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

} // namespace engine
