// The include arrows of the tree drawn in engine/CMakeLists.txt, checked on the sources: each
// engine folder includes only itself and the folders below it, the scene core pulls in neither
// SDL nor Box2D, the engine knows nothing of the game, and menu and game never include each
// other. (That the scene tests link nothing but the scene library is checked on the binary:
// engine.Layering.SceneTestsLinkNeitherSdlNorBox2d.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = LO_SOURCE_DIR;

struct Include {
    fs::path file; ///< relative to the root
    int line = 0;
    std::string target;
    bool quoted = false;
};

// Every #include of every C++ file under folder (relative to the root).
std::vector<Include> IncludesUnder(const fs::path& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, include)) {
                found.push_back({entry.path().lexically_relative(kRoot), number, match[2].str(),
                                 match[1].str() == "\""});
            }
        }
    }
    return found;
}

bool StartsWithAny(std::string_view text, const std::vector<std::string_view>& prefixes) {
    for (std::string_view prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

std::string Where(const Include& include) {
    return include.file.string() + ":" + std::to_string(include.line) + " includes " +
           include.target;
}

// The project's own top-level folders: a quoted include starting with one is a project include.
const std::vector<std::string_view> kProjectFolders{
    "engine/", "core/", "faces/", "menu/", "game/", "app/", "tests/", "tools/", "content/"};

struct FolderRule {
    const char* folder;
    std::vector<std::string_view> mayInclude; ///< project folders it may include
    std::vector<std::string_view> noSystem;   ///< system headers it must not include
};

// The tree of engine/CMakeLists.txt, and where the game's folders sit on it.
const std::vector<FolderRule> kRules{
    {"engine/scene", {"engine/scene/"}, {"SDL", "box2d/"}},
    {"engine/draw", {"engine/scene/", "engine/draw/"}, {"box2d/", "SDL_mixer"}},
    {"engine/ui", {"engine/scene/", "engine/draw/", "engine/ui/"}, {"box2d/", "SDL_mixer"}},
    {"engine/physics", {"engine/scene/", "engine/physics/"}, {"SDL"}},
    {"engine/audio", {"engine/scene/", "engine/audio/"}, {"box2d/", "SDL_image", "SDL_ttf"}},
    {"engine/platform",
     {"engine/scene/", "engine/draw/", "engine/ui/", "engine/physics/", "engine/audio/",
      "engine/platform/"},
     {}},
    {"engine/nrbf", {"engine/nrbf/"}, {"SDL", "box2d/"}},
    {"engine/examples", {"engine/"}, {}},
    // The core services reach neither drawing nor the UI kit: faces are built above them.
    {"core", {"engine/scene/", "engine/audio/", "engine/nrbf/", "core/"}, {}},
    {"faces", {"engine/", "core/", "faces/"}, {}},
    {"menu", {"engine/", "core/", "faces/", "menu/"}, {}},
    {"game", {"engine/", "core/", "faces/", "game/"}, {}},
    // Inside the game: what several stages share sits below them, the conductor above all.
    {"game/stage", {"engine/", "core/", "game/stage/"}, {}},
    {"game/letters", {"engine/", "core/", "game/letters/"}, {}},
    {"game/faces", {"engine/", "core/", "faces/", "game/faces/"}, {}},
    {"game/puzzle", {"engine/", "core/", "game/stage/", "game/puzzle/"}, {}},
    {"game/props", {"engine/", "core/", "game/stage/", "game/props/"}, {}},
    {"game/anagram", {"engine/", "core/", "game/stage/", "game/letters/", "game/anagram/"}, {}},
    {"game/explorer", {"engine/", "core/", "game/stage/", "game/letters/", "game/explorer/"}, {}},
};

std::vector<std::string> Breaches(const FolderRule& rule) {
    std::vector<std::string> breaches;
    for (const Include& include : IncludesUnder(rule.folder)) {
        const bool project = include.quoted && StartsWithAny(include.target, kProjectFolders);
        if (project && !StartsWithAny(include.target, rule.mayInclude)) {
            breaches.push_back(Where(include));
        }
        if (!include.quoted && StartsWithAny(include.target, rule.noSystem)) {
            breaches.push_back(Where(include));
        }
    }
    return breaches;
}

TEST(Layering, TheScannerSeesTheSources) {
    EXPECT_GT(IncludesUnder("engine/scene").size(), 50U);
    EXPECT_GT(IncludesUnder("menu").size(), 20U);
}

TEST(Layering, EveryFolderIncludesOnlyTheFoldersBelowIt) {
    for (const FolderRule& rule : kRules) {
        EXPECT_EQ(Breaches(rule), std::vector<std::string>{}) << rule.folder;
    }
}

TEST(Layering, TheEngineKnowsNothingOfTheGame) {
    std::vector<std::string> breaches;
    for (const Include& include : IncludesUnder("engine")) {
        if (include.quoted && StartsWithAny(include.target, {"core/", "faces/", "menu/", "game/",
                                                             "app/", "tests/"})) {
            breaches.push_back(Where(include));
        }
    }
    EXPECT_EQ(breaches, std::vector<std::string>{});
}

TEST(Layering, MenuAndGameNeverIncludeEachOther) {
    for (const auto& [from, other] : {std::pair{"menu", "game/"}, std::pair{"game", "menu/"}}) {
        std::vector<std::string> breaches;
        for (const Include& include : IncludesUnder(from)) {
            if (include.quoted && include.target.starts_with(other)) {
                breaches.push_back(Where(include));
            }
        }
        EXPECT_EQ(breaches, std::vector<std::string>{}) << from;
    }
}

} // namespace
