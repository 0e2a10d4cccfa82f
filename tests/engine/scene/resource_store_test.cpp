/*
 * Builds a small tree of files in a temporary directory and checks how ResourceStore finds them by
 * a path without extension, in either case and with accents respelled by a name hook. SetUp writes
 * the files before the store gets its root and its hook, and TearDown removes them. Find gives the
 * path of the file and Read its content, or an empty optional. The CaseFold test needs no files.
 */
#include "engine/scene/resource_store.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The game's own rule for accented letters, as the name hook sees it.
std::string Accents(std::string_view text) {
    std::string s(text);
    for (auto [from, to] : {std::pair{"é", "efr"}, {"ú", "uses"}, {"ó", "oses"}}) {
        // The search goes on after the inserted text, so a replacement is never replaced again.
        // Lengths are in bytes, and "é" takes two in UTF-8. Example: "júpiteres" becomes
        // "jusespiteres".
        for (std::size_t at = s.find(from); at != std::string::npos;
             at = s.find(from, at + std::strlen(to))) {
            s.replace(at, std::strlen(from), to);
        }
    }
    return s;
}

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        root = fs::temp_directory_path() / ("lo-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* file : {"Sounds/blop.wav", "Sounds/WordsAudio/jusespiteres.ogg",
                                 "Sounds/LettersAudio/efrfr.ogg", "Items/imgitem7.png",
                                 "Items/imgitem7.sheet", "Empty/nothing.png"}) {
            fs::create_directories((root / file).parent_path());
            // The temporary stream closes at the end of this statement, so each file is complete
            // before SetRoot is called.
            std::ofstream(root / file) << (std::string(file).starts_with("Empty") ? "" : "data");
        }
        store.SetRoot(root);
        store.SetNameHook(Accents);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    engine::ResourceStore store;
};

constexpr std::string_view kAudio[] = {".ogg", ".wav"};
constexpr std::string_view kPicture[] = {".png"};

TEST_F(ResourceStoreTest, FindsNamesInEitherCaseAndWithAccentsSpelledOut) {
    struct Case {
        const char* path;
        const char* expected; // relative to the root, or nullptr for none
    } cases[] = {
        {"Sounds/blop", "Sounds/blop.wav"},
        {"sounds/BLOP", "Sounds/blop.wav"},
        {"Sounds/WordsAudio/jusespiteres", "Sounds/WordsAudio/jusespiteres.ogg"},
        {"Sounds/WordsAudio/JÚPITERes", "Sounds/WordsAudio/jusespiteres.ogg"},
        {"Sounds/WordsAudio/júpiteres", "Sounds/WordsAudio/jusespiteres.ogg"},
        {"Sounds/LettersAudio/Éfr", "Sounds/LettersAudio/efrfr.ogg"},
        {"Sounds/WordsAudio/saturn", nullptr},
        {"Sounds", nullptr},
    };
    for (const auto& c : cases) {
        // Case is folded before the hook runs: "JÚPITERes" must first become "júpiteres", since
        // Accents knows only small letters. "Sounds" names a directory and finds nothing.
        auto found = store.Find(c.path, kAudio);
        if (c.expected) {
            ASSERT_TRUE(found.has_value()) << c.path;
            EXPECT_EQ(*found, root / c.expected) << c.path;
        } else {
            EXPECT_FALSE(found.has_value()) << c.path;
        }
    }
}

TEST_F(ResourceStoreTest, ExtensionsPickTheKindAndEmptyFilesReadAsNothing) {
    // The .sheet file has the same stem; the list of extensions decides that the picture is meant.
    EXPECT_EQ(store.Find("Items/imgitem7", kPicture), root / "Items/imgitem7.png");
    EXPECT_FALSE(store.Find("Items/imgitem7", kAudio).has_value());
    EXPECT_TRUE(store.Read("Items/imgitem7", kPicture).has_value());
    EXPECT_FALSE(store.Read("Empty/nothing", kPicture).has_value());
    EXPECT_FALSE(store.Read("Missing/thing", kPicture).has_value());
}

// The first scene is built beside the window: one thread installs the game's name hook (which
// makes the index again) while another looks a picture up. Every lookup finds its file.
TEST_F(ResourceStoreTest, LookupsFromTwoThreadsFindTheirFilesWhileTheHookChanges) {
    std::atomic<bool> missed = false;
    std::thread hooking([&] {
        for (int round = 0; round < 300; ++round) {
            store.SetNameHook(Accents);
            missed = missed || !store.Find("Items/imgitem7", kPicture).has_value();
        }
    });
    // This name is found only through the hook, so a moment without it would count as a miss.
    for (int round = 0; round < 300; ++round) {
        missed = missed || !store.Find("Sounds/WordsAudio/JÚPITERes", kAudio).has_value();
    }
    // Must come before `missed` is read for the result, and before the thread object is destroyed
    // while still joinable.
    hooking.join();
    EXPECT_FALSE(missed);
}

TEST(CaseFoldTest, FoldsUnicodeLettersNotBytes) {
    // "É" is two bytes in UTF-8, which folding ASCII letters alone would leave as they are.
    // Characters without case come back unchanged.
    EXPECT_EQ(engine::CaseFold("VÉNUS"), "vénus");
    EXPECT_EQ(engine::CaseFold("Komet"), "komet");
    EXPECT_EQ(engine::CaseFold("土星"), "土星");
}

} // namespace
