#include "game/letters/SpokenClips.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct ClipCase {
    const char* language;
    const char* text;
    const char* letter;
    const char* word;
};

// The anagram and the explorer find the same clips for a language and a text: the suffix of
// the language (none for English or an unknown key) after the text made fit for a path.
TEST(SpokenClips, LetterAndWordClipsFollowTheLanguageSuffixAndTheSafeName) {
    const std::array<ClipCase, 4> cases{{
        {"english", "m", "Sounds/LettersAudio/m", "Sounds/WordsAudio/m"},
        {"italian", "MERCURIO", "Sounds/LettersAudio/MERCURIOit", "Sounds/WordsAudio/MERCURIOit"},
        {"french", "vénus", "Sounds/LettersAudio/vefrnusfr", "Sounds/WordsAudio/vefrnusfr"},
        {"klingon", "plutón", "Sounds/LettersAudio/plutosesn", "Sounds/WordsAudio/plutosesn"},
    }};
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        EXPECT_EQ(letters::LetterClip(c.language, c.text), c.letter);
        EXPECT_EQ(letters::WordClip(c.language, c.text), c.word);
    }
}

TEST(SpokenClips, SpelledNameFollowsTheCapitalsSetting) {
    EXPECT_EQ(letters::SpelledName("Vénus", true), "VÉNUS");
    EXPECT_EQ(letters::SpelledName("Vénus", false), "vénus");
}

} // namespace
