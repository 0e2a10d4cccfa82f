#include "ExplorerFixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The cooked content seen through links, with the clips whose names start with one prefix left
// out of one folder.
class WithoutClips : public TempFolder {
public:
    WithoutClips(const fs::path& from, const fs::path& folder, const std::string& prefix) {
        Mirror(from, Path(), folder, prefix);
    }

private:
    // Folders are made, files linked: the content index does not follow linked folders.
    static void Mirror(const fs::path& from, const fs::path& to, const fs::path& folder,
                       const std::string& prefix) {
        for (const auto& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            if (entry.is_directory()) {
                fs::create_directories(to / name);
                Mirror(entry.path(), to / name, folder, prefix);
                continue;
            }
            const fs::path relative = fs::relative(entry.path(), LO_CONTENT_DIR);
            if (relative.parent_path() != folder || !name.string().starts_with(prefix)) {
                fs::create_symlink(entry.path(), to / name);
            }
        }
    }
};

// Both r of "mercury" name no clip: nothing sounds for them and the chain goes straight on.
TEST_F(ExplorerTest, AMissingClipLetsTheChainGoOn) {
    const WithoutClips content(LO_CONTENT_DIR, "Sounds/LettersAudio", "r.");
    driver.world.Resources().SetRoot(content.Path());
    Open();
    TapBody(2);
    ASSERT_TRUE(RunUntilHeard("Sounds/Details/mercury_details").has_value());
    EXPECT_EQ(NarrationSince(),
              (std::vector<std::string>{"Sounds/LettersAudio/m", "Sounds/LettersAudio/e",
                                        "Sounds/LettersAudio/c", "Sounds/LettersAudio/u",
                                        "Sounds/LettersAudio/y", "Sounds/WordsAudio/mercury",
                                        "Sounds/Details/mercury_details"}));
    // A silent letter takes one frame for its wait until silent and one for the pause.
    std::vector<Heard> letters;
    for (const Heard& h : heard) {
        if (h.path.starts_with("Sounds/LettersAudio/")) {
            letters.push_back(h);
        }
    }
    ASSERT_EQ(letters.size(), 5U);
    const double afterE = letters[1].at + ClipSeconds("Sounds/LettersAudio/e");
    EXPECT_LE(letters[2].at - afterE, 6 * kFrameSeconds);
    EXPECT_EQ(ShownLetters(), (std::vector<std::string>{"m", "e", "r", "c", "u", "r", "y"}));
}

} // namespace
