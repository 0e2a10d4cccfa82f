// Every narration path the anagram and the explorer can form, for every body, language and
// capitals setting, finds a clip in the cooked content.

#include "content_tables.h"
#include "cooked_clips.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace content_check;

namespace {

constexpr std::size_t kBodies = 12;
constexpr bool kCapitalsSettings[] = {false, true};

} // namespace

TEST(NarrationPaths, EveryWordOfEveryLanguageFindsAClipWithCapitalsOnAndOff) {
    for (const auto& language : Languages()) {
        const auto names = BodyNames(language.key);
        ASSERT_EQ(names.size(), kBodies) << "names.tsv column " << language.key;
        for (bool capitals : kCapitalsSettings) {
            for (const auto& name : names) {
                const auto path = WordPath(AsShown(name, capitals), language.suffix);
                EXPECT_TRUE(HasResource(path, kAudioExtensions)) << path;
            }
        }
    }
}

TEST(NarrationPaths, EveryLetterOfEveryNameFindsAClipWithCapitalsOnAndOff) {
    for (const auto& language : Languages()) {
        for (bool capitals : kCapitalsSettings) {
            for (const auto& name : BodyNames(language.key)) {
                for (const auto& letter : Characters(AsShown(name, capitals))) {
                    const auto path = LetterPath(letter, language.suffix);
                    EXPECT_TRUE(HasResource(path, kAudioExtensions)) << path << " of " << name;
                }
            }
        }
    }
}

TEST(NarrationPaths, EveryEnglishDescriptionFindsItsClipWithCapitalsOnAndOff) {
    const auto names = BodyNames("english");
    ASSERT_EQ(names.size(), kBodies);
    for (bool capitals : kCapitalsSettings) {
        for (const auto& name : names) {
            const auto path = DetailsPath(AsShown(name, capitals));
            EXPECT_TRUE(HasResource(path, kAudioExtensions)) << path;
        }
    }
}

// The files themselves carry the small-letter cleaned names, so a lookup that only folds case
// on the asked path still finds them.
TEST(NarrationPaths, ClipFilesAreStoredUnderTheirSmallLetterCleanedNames) {
    const std::filesystem::path root(LO_CONTENT_DIR);
    for (const auto& language : Languages()) {
        for (const auto& name : BodyNames(language.key)) {
            const auto word = WordPath(AsShown(name, false), language.suffix) + ".ogg";
            EXPECT_TRUE(std::filesystem::is_regular_file(root / word)) << word;
        }
    }
}
