/*
 * Pins the language tables, the file-name cleaning, the index lookups, the Constants component and
 * the UnicodeText letter functions to exact expected values. The lookups and text functions are
 * called statically and need no scene. The component tests load scenes through the SceneTest
 * fixture and run frames before they look at the result. Table lookups are compared by address and
 * texts byte by byte, so an equal copy of a table or a differently composed accent counts as a
 * failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"

#include "core/Constants.h"
#include "core/UnicodeText.h"

#include "tests/support/NamedCases.h"

#include "engine/scene/scene_object.h"

#include <fstream>

namespace {

// The line a lookup logs when its key matches no language. It is compared as text, so it has to
// agree with the logged wording exactly.
constexpr std::string_view kUnknownLanguage = "Incorrect intelligence level.";

// What one language key must yield. The table members are pointers because the test asks which
// table was returned, not whether its contents are equal.
struct Lookup {
    std::string key;
    const Constants::Table* names;
    const Constants::Table* descriptions;
    std::string_view suffix;
    // Lines logged by one lookup, not by the whole test: 0 for a known key, 1 for an unknown one.
    int logLines;
};

// gtest finds this by argument-dependent lookup, so it must stay in Lookup's namespace. The quotes
// make the empty key and the trailing space of "japanese " visible in a failure.
void PrintTo(const Lookup& c, std::ostream* os) {
    *os << '"' << c.key << '"';
}

class LanguageLookup : public ::testing::TestWithParam<Lookup> {
protected:
    // gtest constructs a new fixture for each parameter, so no key sees lines captured for
    // another.
    engine::LogCapture log;
};

// The three lookups share one log and the expected count is cumulative. For "English" it goes 1,
// 2, 3, for "german" it stays 0, so a lookup that forgets to log, or logs twice, is caught at its
// own step.
TEST_P(LanguageLookup, GivesTheTablesAndSuffixOfTheKey) {
    const Lookup& c = GetParam();
    EXPECT_EQ(&Constants::ObjName(c.key), c.names);
    EXPECT_EQ(log.Count(kUnknownLanguage), c.logLines);
    EXPECT_EQ(&Constants::ObjDescription(c.key), c.descriptions);
    EXPECT_EQ(log.Count(kUnknownLanguage), 2 * c.logLines);
    EXPECT_EQ(Constants::LanguageAudioSet(c.key), c.suffix);
    EXPECT_EQ(log.Count(kUnknownLanguage), 3 * c.logLines);
    // The total must equal the count of the known message, which rules out any other line beside
    // it.
    EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(3 * c.logLines));
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Info);
    }
}

// Keys match exactly, including case and spaces. "English", "" and "japanese " give the same
// tables and empty suffix as "english", so the logged line is the only thing that tells the
// fallback from a real match.
INSTANTIATE_TEST_SUITE_P(Keys, LanguageLookup,
                         ::testing::Values(Lookup{"english", &Constants::arrayObjNameEnglish,
                                                  &Constants::arrayObjDescriptionEnglish, "", 0},
                                           Lookup{"italian", &Constants::arrayObjNameItalian,
                                                  &Constants::arrayObjDescriptionItalian, "it", 0},
                                           Lookup{"spanish", &Constants::arrayObjNameSpanish,
                                                  &Constants::arrayObjDescriptionSpanish, "es", 0},
                                           Lookup{"german", &Constants::arrayObjNameGerman,
                                                  &Constants::arrayObjDescriptionGerman, "de", 0},
                                           Lookup{"french", &Constants::arrayObjNameFrench,
                                                  &Constants::arrayObjDescriptionFrench, "fr", 0},
                                           Lookup{"japanese", &Constants::arrayObjNameJapanese,
                                                  &Constants::arrayObjDescriptionJapanese, "jp", 0},
                                           Lookup{"English", &Constants::arrayObjNameEnglish,
                                                  &Constants::arrayObjDescriptionEnglish, "", 1},
                                           Lookup{"", &Constants::arrayObjNameEnglish,
                                                  &Constants::arrayObjDescriptionEnglish, "", 1},
                                           Lookup{"japanese ", &Constants::arrayObjNameEnglish,
                                                  &Constants::arrayObjDescriptionEnglish, "", 1}),
                         [](const auto& info) {
                             // gtest accepts only non-empty, unique names of letters, digits and
                             // underscores. "japanese " becomes "japaneseSpace", which keeps it
                             // apart from "japanese", and the empty key becomes "Empty".
                             std::string name;
                             for (const char ch : info.param.key) {
                                 name += ch == ' ' ? std::string("Space") : std::string(1, ch);
                             }
                             return name.empty() ? std::string("Empty") : name;
                         });

// Names come back with the capitals they are stored with: "vénus" and "plutón" start small,
// "Cometa" and "Moon" do not. Code that displays them has to change the case itself.
TEST(ContentTables, NamesAsStoredWithTheMends) {
    EXPECT_EQ(Constants::ObjName("japanese")[6], "土星");
    EXPECT_EQ(Constants::ObjName("japanese")[0], "太陽");
    EXPECT_EQ(Constants::ObjName("japanese")[1], "水星");
    EXPECT_EQ(Constants::ObjName("italian")[11], "Cometa");
    EXPECT_EQ(Constants::ObjName("english")[10], "Moon");
    EXPECT_EQ(Constants::ObjName("french")[2], "vénus");
    EXPECT_EQ(Constants::ObjName("spanish")[9], "plutón");
}

// Descriptions must differ from the English ones, which catches a text left untranslated. Names
// need only be non-empty, since two languages can spell one alike, as English and German do with
// Saturn.
TEST(ContentTables, EveryLanguageHasItsOwnTextForEveryBody) {
    for (const std::string_view key : {"italian", "spanish", "german", "french", "japanese"}) {
        for (int i = 0; i < Constants::kBodyCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // The key and index are streamed into each check because one test body covers all
            // pairs and a bare failure would not say which one broke.
            EXPECT_FALSE(Constants::ObjDescription(key)[index].empty()) << key << ' ' << i;
            EXPECT_NE(Constants::ObjDescription(key)[index],
                      Constants::arrayObjDescriptionEnglish[index])
                << key << ' ' << i;
            EXPECT_FALSE(Constants::ObjName(key)[index].empty()) << key << ' ' << i;
        }
    }
    // The loop uses the English table only as the thing to differ from, so an empty English text
    // would pass there. These two checks pin its entries 0 and 11 directly.
    EXPECT_TRUE(
        Constants::arrayObjDescriptionEnglish[0].starts_with("In the daytime we see the sun."));
    EXPECT_TRUE(Constants::arrayObjDescriptionEnglish[11].starts_with("A comet is an icy"));
}

// Words a young child hears in the description, and the harder or wrong ones they replaced.
struct DescriptionMend {
    // One description to check: the text at index must contain has and must not contain lacks.
    // Both are plain substrings, sensitive to case, spaces and punctuation.
    const char* key;
    std::size_t index;
    const char* has;
    const char* lacks;
};

TEST(ContentTables, DescriptionsSayWhatAChildUnderstands) {
    // The spaces in " reist " matter: the wanted "kreist um die Sonne" itself contains "reist", so
    // without them the two checks for that text could not both pass. The full stops in entries
    // such as "acqua e terra." likewise limit the match to a sentence end.
    const std::vector<DescriptionMend> mends{
        {"japanese", 6, "わっか", "わが"},
        {"japanese", 7, "こおりの つぶで、てんのうせいは あおく みえます", "みせて います"},
        {"japanese", 0, "エネルギーを くれます", "みなもと"},
        {"japanese", 10, "ほし", "しぜんの えいせい"},
        {"japanese", 11, "ちいさな ほし", "てんたい"},
        {"italian", 7, "scuro", "buio"},
        {"italian", 3, "terraferma", "acqua e terra."},
        {"italian", 0, "più importante di tutte", "di gran lunga"},
        {"spanish", 3, "tierra firme", "agua y tierra."},
        {"spanish", 11, "la cabellera", "la coma"},
        {"spanish", 0, "más importante de todas", "con mucho"},
        {"french", 3, "des terres", "de la terre."},
        {"french", 5, "Elle a une grande tache rouge, et Jupiter", "Avec sa grande tache"},
        {"german", 9, "kreist um die Sonne", " reist "},
        {"german", 7, "Er liegt auf der Seite", "auf der Seite liegend"},
        {"german", 10, "ganz von selbst um die Erde", "natürliche Begleiter"},
    };
    for (const DescriptionMend& mend : mends) {
        const std::string_view text = Constants::ObjDescription(mend.key)[mend.index];
        EXPECT_NE(text.find(mend.has), std::string_view::npos) << mend.key << ' ' << mend.index;
        EXPECT_EQ(text.find(mend.lacks), std::string_view::npos) << mend.key << ' ' << mend.index;
    }
}

struct PathCase {
    const char* name;
    std::string enter;
    std::string expected;
};

class SafeFilePath : public ::testing::TestWithParam<PathCase> {};

// Each ú becomes "uses", each ó "oses" and each é "efr", wherever it stands. So "vénus" is v + efr
// + nus = "vefrnus", and "ééé" gives "efr" three times. Capitals, other accents and kanji pass
// through unchanged.
TEST_P(SafeFilePath, ReplacesOnlyTheThreeSmallAccentedLetters) {
    EXPECT_EQ(Constants::SafeFilePath(GetParam().enter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SafeFilePath,
                         ::testing::Values(PathCase{"SmallUAcute", "júpiter", "jusespiter"},
                                           PathCase{"SmallOAcute", "plutón", "plutosesn"},
                                           PathCase{"SmallEAcute", "vénus", "vefrnus"},
                                           PathCase{"GraveAccentStays", "Comète", "Comète"},
                                           PathCase{"CapitalUAcuteStays", "JÚPITER", "JÚPITER"},
                                           PathCase{"CapitalEAcuteStays", "VÉNUS", "VÉNUS"},
                                           PathCase{"ThreeInARow", "ééé", "efrefrefr"},
                                           PathCase{"AllThree", "óúé", "osesusesefr"},
                                           PathCase{"AloneInTheText", "ú", "uses"},
                                           PathCase{"KanjiStays", "土星", "土星"},
                                           PathCase{"Empty", "", ""}),
                         test_support::CaseName());

// Indices outside the table, here -1, 12 and 1000, give 5.0 instead of failing. Index 1 has that
// value too, so the result does not reveal a bad index.
TEST(ContentTables, ZoomByTableIndex) {
    const std::vector<std::pair<int, float>> cases{{0, 2.0F},  {1, 5.0F},  {6, 1.7F},   {11, 2.68F},
                                                   {12, 5.0F}, {-1, 5.0F}, {1000, 5.0F}};
    for (const auto& [index, zoom] : cases) {
        EXPECT_EQ(Constants::PlanetZoom(index), zoom) << index;
    }
}

// Body numbers count from 1 and table indices from 0, so 7 becomes 6. Numbers outside 1 to 12 give
// 0, the same index as body 1.
TEST(ContentTables, BodyNumberToTableIndex) {
    const std::vector<std::pair<int, int>> cases{{1, 0},  {2, 1}, {7, 6},  {12, 11},
                                                 {13, 0}, {0, 0}, {-3, 0}, {1000, 0}};
    for (const auto& [number, index] : cases) {
        EXPECT_EQ(Constants::FixPlanetOrder(number), index) << number;
    }
}

class ConstantsComponent : public SceneTest {};

// Both scenes create their own Constants object, as when a player moves between them. The one from
// "MainMenu" must remain and the one from "Game" must go.
TEST_F(ConstantsComponent, FirstInstanceSurvivesSceneLoadsAndLaterOnesGo) {
    world.RegisterScene(
        "Game", [](engine::World& w) { w.CreateObject("Tables").AddComponent<Constants>(); });
    Load("MainMenu", [](engine::World& w) { w.CreateObject("Tables").AddComponent<Constants>(); });
    Constants* first = Constants::instance.Get();
    // Must stop the test here: with a null first, the later comparison would also hold if no
    // instance existed at all.
    ASSERT_NE(first, nullptr);
    world.LoadScene("Game");
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(Constants::instance.Get(), first);
    // The instance pointer alone would not show a leftover duplicate, so the root objects carrying
    // the component are counted as well.
    int tables = 0;
    for (engine::SceneObject* root : world.Roots()) {
        tables += root->GetComponent<Constants>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(tables, 1);
}

TEST_F(ConstantsComponent, ResourceStoreFindsClipsByTheirCleanedName) {
    const std::filesystem::path content = data.Path() / "content";
    std::filesystem::create_directories(content / "Sounds" / "WordsAudio");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store looks for it.
    std::ofstream(content / "Sounds" / "WordsAudio" / "jusespiteres.ogg") << "clip";
    world.Resources().SetRoot(content);
    Load("MainMenu", [](engine::World& w) { w.CreateObject("Tables").AddComponent<Constants>(); });

    constexpr std::array<std::string_view, 1> ogg{".ogg"};
    const auto expected = content / "Sounds" / "WordsAudio" / "jusespiteres.ogg";
    // "júpiter" is cleaned to "jusespiter" before the lookup, but SafeFilePath leaves "JÚPITER" as
    // it is. For that spelling Find itself has to arrive at the file's name, and it must return
    // the path as written on disk.
    for (const std::string_view shown : {"júpiter", "JÚPITER", "jusespiter"}) {
        const std::string path = "Sounds/WordsAudio/" + Constants::SafeFilePath(shown) + "es";
        EXPECT_EQ(world.Resources().Find(path, ogg), expected) << shown;
    }
    // Dropping the accent is not the same as cleaning it: "jupiteres" matches no file, and a miss
    // is nullopt rather than an error.
    EXPECT_EQ(world.Resources().Find("Sounds/WordsAudio/jupiteres", ogg), std::nullopt);
}

// --- Unicode letters ---------------------------------------------------------------------------

TEST(UnicodeLetters, CapitalsAndSmallLettersOfTheNames) {
    const std::vector<std::array<std::string, 3>> cases{
        // text, capitals, small letters
        {"vénus", "VÉNUS", "vénus"},
        {"júpiter", "JÚPITER", "júpiter"},
        {"plutón", "PLUTÓN", "plutón"},
        {"Comète", "COMÈTE", "comète"},
        {"Mond", "MOND", "mond"},
        {"über", "ÜBER", "über"},
        {"冥王星", "冥王星", "冥王星"},
        {"ve\u0301nus", "VÉNUS", "vénus"},
        {"", "", ""},
    };
    for (const auto& [text, upper, lower] : cases) {
        EXPECT_EQ(UnicodeText::ToUpper(text), upper) << text;
        EXPECT_EQ(UnicodeText::ToLower(text), lower) << text;
    }
}

// The unit is the letter, not the byte: "COMÈTE" takes 7 bytes in UTF-8 but gives 6 letters, and a
// combining accent joins the letter before it. Empty text gives an empty list, not a list with one
// empty string.
TEST(UnicodeLetters, SplitsIntoWholeLetters) {
    using Letters = std::vector<std::string>;
    EXPECT_EQ(UnicodeText::SplitCharacters("vénus"), (Letters{"v", "é", "n", "u", "s"}));
    EXPECT_EQ(UnicodeText::SplitCharacters("ve\u0301nus"), (Letters{"v", "é", "n", "u", "s"}));
    EXPECT_EQ(UnicodeText::SplitCharacters("天王星"), (Letters{"天", "王", "星"}));
    EXPECT_EQ(UnicodeText::SplitCharacters("COMÈTE").size(), 6U);
    EXPECT_EQ(UnicodeText::SplitCharacters(""), Letters{});
}

TEST(UnicodeLetters, InvalidTextIsLeftAlone) {
    // 0xC3 opens a two-byte UTF-8 sequence, and here the text ends before the second byte. The
    // case functions' input comes back unchanged, and splitting keeps the lone byte as its own
    // element, so no byte is lost.
    const std::string broken = "ab\xC3";
    EXPECT_EQ(UnicodeText::ToUpper(broken), broken);
    EXPECT_EQ(UnicodeText::SplitCharacters(broken), (std::vector<std::string>{"a", "b", "\xC3"}));
}

} // namespace
