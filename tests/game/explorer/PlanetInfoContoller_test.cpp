/*
 * Runs the explorer scene frame by frame and checks what a tap on a body sets off: flight to the
 * spot, pop-ups, slots, spoken letters, word and description, and then what a close undoes. A test
 * opens the scene with its settings, taps through the fixture, advances time and reads the results
 * from the controller's public members. Sounds are judged from the fixture's running record, where
 * every entry has a path and a time, so a test that cares about later sounds notes the record's
 * size first. Scene time moves as the driver steps it, which is why delays can be checked to
 * within a few frames.
 */
#include "ExplorerFixture.h"

#include "game/explorer/ExplorerScene.h"

#include "core/UnicodeText.h"

#include "engine/draw/animator.h"
#include "tests/support/NamedCases.h"

#include <cmath>

namespace {

using Lines = std::vector<std::string>;

// Body numbers count from 1, as the buttons pass them, while the controller and the Constants
// tables count from 0. Mercury is 2 here but intNowSelected 1 and description entry 1, so each
// table lookup in these tests subtracts one.
constexpr int kSun = 1;
constexpr int kMercury = 2;
constexpr int kEarth = 4;
constexpr int kSaturn = 7;
constexpr int kMoon = 11;
constexpr double kFrame = 1.0 / 60.0;

using test_support::PrintTo;

// Splits by character and not by byte, so an accented letter or a Japanese sign is one entry and
// fills one slot: "地球" gives two entries.
Lines Spelled(const std::string& word) {
    return UnicodeText::SplitCharacters(word);
}

// Keeps order and repeats, since the result is compared with the narration entry by entry:
// "mercury" yields the clip for "r" twice. The suffix is the language's ending, empty for English
// and "it" for Italian, and goes after the letter's file-safe form.
std::vector<std::string> LetterClips(const Lines& letters, const std::string& suffix) {
    std::vector<std::string> clips;
    for (const std::string& letter : letters) {
        clips.push_back("Sounds/LettersAudio/" + Constants::SafeFilePath(letter) + suffix);
    }
    return clips;
}

// --- start -----------------------------------------------------------------------------------

TEST_F(ExplorerTest, StartsIdleAtSixtyFramesASecondWithTheSpotTaken) {
    // Starting from another rate makes the check for 60 mean something: without this line a world
    // already at 60 would pass even if opening the scene set nothing.
    driver.world.SetTargetFrameRate(30);
    Open();
    PlanetInfoContoller& e = Explorer();
    EXPECT_EQ(driver.world.Time().targetFrameRate, 60);
    const engine::Vec3 spot = e.transformPlanetSpot->WorldPosition();
    EXPECT_EQ(e.Vect2PlanetSpot, spot.XY());
    EXPECT_FALSE(e.GOTextBox->ActiveSelf());
    EXPECT_FALSE(e.GOButtonClose->ActiveSelf());
    EXPECT_FLOAT_EQ(e.CGPlanetPanel->Alpha(), 1);
    EXPECT_TRUE(e.CGPlanetPanel->BlocksInput());
    EXPECT_EQ(ShownSlots(), 0);
    // Eight is the least the tests need, because they index Slots[7] and "mercurio" fills eight
    // slots; more would do no harm.
    EXPECT_GE(e.Slots.size(), 8U);
    EXPECT_EQ(e.intNowPlayedLetter, 0);
    EXPECT_EQ(e.strGameWord, "");
    EXPECT_EQ(e.strNowLanguage, "");
}

// The body buttons are the menu's bodies, in body order, each at scale 1 inside the panel.
TEST_F(ExplorerTest, TwelveBodyButtonsInBodyOrderRestAtScaleOne) {
    Open();
    const Lines names{"Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
                      "Saturn", "Uranus",  "Neptune", "Pluto", "Moon", "Comet"};
    for (int k = 1; k <= 12; ++k) {
        engine::SceneObject& body = Body(k);
        EXPECT_EQ(body.Name(), names[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(body.LocalScale(), (engine::Vec3{1, 1, 1})) << body.Name();
        EXPECT_TRUE(body.IsDescendantOf(*Explorer().GOPlanetPanel)) << body.Name();
        EXPECT_NE(body.GetComponent<engine::Button>(), nullptr) << body.Name();
    }
}

// Each button gives its own number: the tapped body is the one that flies and grows.
class EveryBody : public ExplorerTest, public ::testing::WithParamInterface<int> {};

// The wait of 1.5 s covers both the 0.5 s flight and the pop-up at 0.8 s, so the place, the scale
// and the text are all settled when read. Only x and y take the zoom; z stays 1. The flown body
// hangs under the controller's own object, which is what keeps it out of the dimmed panel.
TEST_P(EveryBody, FliesToTheSpotAndGrowsToItsZoom) {
    const int k = GetParam();
    Open();
    TapBody(k);
    driver.Seconds(1.5);
    PlanetInfoContoller& e = Explorer();
    EXPECT_EQ(e.intNowSelected, k - 1);
    const float zoom = Constants::PlanetZoom(k - 1);
    EXPECT_EQ(Body(k).LocalScale(), (engine::Vec3{zoom, zoom, 1}));
    EXPECT_EQ(Body(k).WorldPosition().XY(), e.Vect2PlanetSpot);
    EXPECT_EQ(Body(k).Parent(), &e.Object());
    EXPECT_FALSE(ButtonEnabled(k));
    EXPECT_EQ(e.txtPlanetInfo->Text(),
              Constants::arrayObjDescriptionEnglish[static_cast<std::size_t>(k - 1)]);
}

// Range leaves out its end, so this runs bodies 1 to 12.
INSTANTIATE_TEST_SUITE_P(Explorer, EveryBody, ::testing::Range(1, 13), test_support::BodyCaseName);

// --- the Mercury timeline ----------------------------------------------------------------------

class MercuryTimeline : public ExplorerTest, public ::testing::WithParamInterface<float> {};

// The parameter is the pause in seconds between spoken clips, run once with none and once with
// 0.8. It must not shift the flight, the pop-ups or the slots, whose expected times are the same
// in both runs.
TEST_P(MercuryTimeline, FlightPopUpsSlotsLettersWordThenDescription) {
    const float speed = GetParam();
    Open({"english", false, speed});
    PlanetInfoContoller& e = Explorer();
    TapBody(kMercury);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().path, "Sounds/gum_blow");
    // The tap's own sound gives time zero; the pop-up and first-letter times below are measured
    // from it.
    const double tap = heard.front().at;

    // Flight and growth: 0.5 s, then at the spot at 5.0, out of the dimmed panel.
    EXPECT_FLOAT_EQ(e.CGPlanetPanel->Alpha(), 0.2F);
    EXPECT_FALSE(e.CGPlanetPanel->BlocksInput());
    EXPECT_FALSE(ButtonEnabled(kMercury));
    driver.Seconds(0.5 - kFrame);
    EXPECT_EQ(Body(kMercury).WorldPosition().XY(), e.Vect2PlanetSpot);
    EXPECT_EQ(Body(kMercury).LocalScale(), (engine::Vec3{5, 5, 1}));
    EXPECT_FALSE(Body(kMercury).IsDescendantOf(*e.GOPlanetPanel));

    // Two pop-ups at 0.8 s, each with its blop.
    const auto firstBlop = RunUntilHeard("Sounds/blop", 1);
    ASSERT_TRUE(firstBlop.has_value());
    // One and a half frames is 0.025 s, so the first blop must fall between 0.775 and 0.825 s
    // after the tap. The list below then holds both blops already, which means they sound in the
    // same frame.
    EXPECT_NEAR(*firstBlop - tap, 0.8, 1.5 * kFrame);
    EXPECT_EQ(PathsSince(), (Lines{"Sounds/gum_blow", "Sounds/blop", "Sounds/blop"}));
    EXPECT_TRUE(e.GOTextBox->ActiveSelf());
    EXPECT_TRUE(e.GOButtonClose->ActiveSelf());
    EXPECT_EQ(e.txtPlanetInfo->Text(), Constants::arrayObjDescriptionEnglish[1]);
    // About 0.8 s have passed at the first blop, so this stops near 1.1 s, just short of the first
    // slot.
    driver.Seconds(0.3);
    EXPECT_EQ(ShownSlots(), 0) << "the slots wait until 1.2 s";

    // Seven slots, the eighth hidden, each punched as it shows; then the letters one by one.
    const Lines letters = Spelled("mercury");
    const Lines letterClips = LetterClips(letters, "");
    const auto first = RunUntilHeard(letterClips[0], 2);
    ASSERT_TRUE(first.has_value());
    // Seven letters at a frame and 0.06 s each, then 0.06 s: every wait ends on a whole frame.
    const double earliest = tap + 1.2 + 7 * (0.001 + 0.06) + 0.06;
    // The lower bound is 1.2 + 7 × 0.061 + 0.06 = 1.687 s after the tap. That sum holds sixteen
    // waits: the first, two for each letter and the last. Each can overrun by up to one frame, so
    // 17 frames, about 0.28 s, leave room for all of them.
    EXPECT_GE(*first, earliest - 1e-6);
    EXPECT_LE(*first, earliest + 17 * kFrame);
    EXPECT_EQ(ShownLetters(), letters);
    EXPECT_FALSE(e.Slots[7]->Object().ActiveSelf());

    const auto word = RunUntilHeard("Sounds/WordsAudio/mercury");
    ASSERT_TRUE(word.has_value());
    const auto description = RunUntilHeard("Sounds/Details/mercury_details");
    ASSERT_TRUE(description.has_value());
    Lines narration = letterClips;
    narration.push_back("Sounds/WordsAudio/mercury");
    narration.push_back("Sounds/Details/mercury_details");
    EXPECT_EQ(NarrationSince(), narration);

    // Each clip starts once the one before has ended and the pause has passed.
    std::vector<Heard> spoken;
    // The times are needed here as well as the paths, so the record itself is filtered, dropping
    // the tap and pop-up sounds. What is left is seven letters, the word and the description, nine
    // in all.
    for (const Heard& h : heard) {
        if (!h.path.starts_with("Sounds/blop") && !h.path.starts_with("Sounds/gum_blow")) {
            spoken.push_back(h);
        }
    }
    ASSERT_EQ(spoken.size(), 9U);
    for (std::size_t i = 1; i < spoken.size(); ++i) {
        // Index 8 is the description, which follows the word after a fixed 0.3 s whatever the
        // setting. The letters and the word at index 7 wait for the chosen pause. A clip is due at
        // the previous start plus that clip's length plus the pause, and may come up to three
        // frames, 0.05 s, late.
        const double pause = i == 8 ? 0.3 : speed;
        const double due = spoken[i - 1].at + ClipSeconds(spoken[i - 1].path) + pause;
        EXPECT_GE(spoken[i].at, due - 1e-6) << spoken[i].path;
        EXPECT_LE(spoken[i].at, due + 3 * kFrame) << spoken[i].path;
    }

    // Then the body stays shown with nothing more to say.
    driver.Seconds(ClipSeconds("Sounds/Details/mercury_details") + 2);
    EXPECT_EQ(NarrationSince().size(), 9U);
    EXPECT_FALSE(e.audioLetter->IsPlaying());
    EXPECT_TRUE(e.GOTextBox->ActiveSelf());
    EXPECT_EQ(ShownSlots(), 7);
}

INSTANTIATE_TEST_SUITE_P(Explorer, MercuryTimeline, ::testing::Values(0.0F, 0.8F),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Quick") : std::string("Slow");
                         });

// Slot i is punched when it shows, and again when the word is spoken.
TEST_F(ExplorerTest, EverySlotIsPunchedWhenItShowsAndAgainWithTheWord) {
    Open();
    PlanetInfoContoller& e = Explorer();
    // Holds each slot's largest departure from scale 1. A punch swings back to 1, so looking at
    // the scale only at the end would miss it; the watcher below therefore samples after every
    // single frame.
    std::vector<float> swing(8, 0);
    const auto watch = [&](double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            driver.Frames(1);
            for (std::size_t i = 0; i < 8; ++i) {
                const float scale = e.Slots[i]->Object().LocalScale().x;
                swing[i] = std::max(swing[i], std::abs(scale - 1));
            }
        }
    };
    TapBody(kMercury);
    // This watches for 1.2 + 7 × 0.08 = 1.76 s, long enough for all seven slots to show but ending
    // before the first letter is spoken. The assertion after it guards that limit.
    watch(1.2 + 7 * 0.08);
    ASSERT_TRUE(NarrationSince().empty()) << "the letters have begun";
    EXPECT_EQ(ShownSlots(), 7);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_GT(swing[i], 0.1F) << "slot " << i << " when shown";
    }
    EXPECT_EQ(swing[7], 0);

    ASSERT_TRUE(RunUntilHeard("Sounds/WordsAudio/mercury").has_value());
    // Cleared so that the swings from the first showing cannot satisfy the checks for the spoken
    // word.
    std::fill(swing.begin(), swing.end(), 0.0F);
    watch(7 * 0.06 + 0.3);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_GT(swing[i], 0.1F) << "slot " << i << " with the word";
    }
    EXPECT_EQ(swing[7], 0);
}

// --- languages, capitals, names ----------------------------------------------------------------

struct SpellingCase {
    const char* name;
    // Filled by position: language, capitals, pause between clips, then the hints and narration
    // switches. Cases that stop after the pause take the defaults for the last two, so reordering
    // the fields of ExplorerSettings would change what the cases mean.
    ExplorerSettings settings;
    int body;
    const char* shown; // the name as the slots spell it
    // Added to the letter and word clips but not to the description's path.
    const char* suffix;
    bool described; // the description is read aloud
};

class Spelling : public ExplorerTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(Spelling, SpellsAndSpeaksTheNameAsShown) {
    const SpellingCase& c = GetParam();
    Open(c.settings);
    TapBody(c.body);
    const std::string word =
        std::string("Sounds/WordsAudio/") + Constants::SafeFilePath(c.shown) + c.suffix;
    ASSERT_TRUE(RunUntilHeard(word).has_value()) << word;
    // Waits out the word and the 0.3 s pause with two frames to spare, so a description that is
    // due has started by now.
    driver.Seconds(ClipSeconds(word) + 0.3 + 2 * kFrame);
    const Lines letters = Spelled(c.shown);
    EXPECT_EQ(ShownLetters(), letters);
    for (const auto& slot : Explorer().Slots) {
        if (slot->Object().ActiveSelf()) {
            EXPECT_FLOAT_EQ(slot->txtHintLetter->GetColor().a, 1) << "whatever the hints";
        }
    }
    Lines expected = LetterClips(letters, c.suffix);
    expected.push_back(word);
    if (c.described) {
        expected.push_back("Sounds/Details/" + Constants::SafeFilePath(c.shown) + "_details");
    }
    // A further second lets an unwanted clip show up in the record, which matters most where the
    // list ends with the word. JapaneseTwoSlots, for example, expects exactly three entries: two
    // letters and the word.
    driver.Seconds(1);
    EXPECT_EQ(NarrationSince(), expected);
    const auto index = static_cast<std::size_t>(c.body - 1);
    // The text on screen follows the language in every case, even where nothing reads it aloud.
    EXPECT_EQ(Explorer().txtPlanetInfo->Text(),
              Constants::ObjDescription(c.settings.language)[index]);
    EXPECT_EQ(Explorer().strGameWord, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Explorer, Spelling,
    ::testing::Values(
        SpellingCase{"EnglishCapitals", {"english", true, 0}, kMercury, "MERCURY", "", true},
        SpellingCase{
            "ItalianNoDescription", {"italian", false, 0}, kMercury, "mercurio", "it", false},
        SpellingCase{"MoonInSmallLetters", {"english", false, 0}, kMoon, "moon", "", true},
        SpellingCase{"HintsOff", {"english", false, 0, false}, kEarth, "earth", "", true},
        SpellingCase{
            "NarrationOffSpeaksAll", {"english", false, 0, true, false}, 5, "mars", "", true},
        SpellingCase{"SpanishAccent", {"spanish", false, 0}, 6, "júpiter", "es", false},
        SpellingCase{"FrenchCapitalAccent", {"french", true, 0}, 3, "VÉNUS", "fr", false},
        SpellingCase{"JapaneseOneSlot", {"japanese", false, 0}, kMoon, "月", "jp", false},
        SpellingCase{"JapaneseTwoSlots", {"japanese", true, 0}, kEarth, "地球", "jp", false},
        SpellingCase{"JapaneseThreeSlots", {"japanese", false, 0}, 8, "天王星", "jp", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A language key outside the six reads as English, with its log line.
TEST_F(ExplorerTest, AnUnknownLanguageSpeaksAndShowsEnglish) {
    Open({"klingon", false, 0});
    TapBody(kSun);
    // Waiting for the description shows that the fallback reaches the narration too, since the
    // Italian, Spanish, French and Japanese cases above end with the word.
    ASSERT_TRUE(RunUntilHeard("Sounds/Details/sun_details").has_value());
    EXPECT_EQ(ShownLetters(), Spelled("sun"));
    EXPECT_EQ(Explorer().txtPlanetInfo->Text(), Constants::arrayObjDescriptionEnglish[0]);
    EXPECT_EQ(log.CountContaining("The saved strLanguage \"klingon\""), 1);
}

// --- close -------------------------------------------------------------------------------------

TEST_F(ExplorerTest, CloseWhileALetterSoundsStopsEverythingAndSendsTheBodyHome) {
    Open();
    PlanetInfoContoller& e = Explorer();
    // The orbit turns until the first tap, so the body's place has to be taken at the tap itself;
    // a position read earlier would already be out of date.
    const engine::Vec2 home = TapBodyNotingItsPlace(kMercury);
    EXPECT_EQ(e.Vec2PlanetOriginal, home);
    // "r" is the third letter of "mercury", so the close comes with letters, the word and the
    // description still to be spoken.
    ASSERT_TRUE(RunUntilHeard("Sounds/LettersAudio/r").has_value());
    ASSERT_TRUE(e.audioLetter->IsPlaying());
    const std::size_t before = heard.size();
    TapClose();

    // No time is stepped between the close and these checks: silence, emptied slots, the restored
    // panel and the usable button must not wait for the body's flight home.
    EXPECT_FALSE(e.audioLetter->IsPlaying());
    EXPECT_EQ(ShownSlots(), 0);
    for (const auto& slot : e.Slots) {
        EXPECT_EQ(slot->strSlotLetter, "");
        EXPECT_FLOAT_EQ(slot->CG->Alpha(), 0);
    }
    EXPECT_EQ(e.txtPlanetInfo->Text(), "");
    EXPECT_EQ(e.intNowPlayedLetter, 0);
    EXPECT_FLOAT_EQ(e.CGPlanetPanel->Alpha(), 1);
    EXPECT_TRUE(e.CGPlanetPanel->BlocksInput());
    EXPECT_TRUE(ButtonEnabled(kMercury));
    EXPECT_TRUE(Body(kMercury).IsDescendantOf(*e.GOPlanetPanel));
    EXPECT_EQ(PathsSince(before), (Lines{"Sounds/gum_blow"}));

    driver.Seconds(0.3);
    EXPECT_FALSE(e.GOTextBox->ActiveSelf());
    EXPECT_FALSE(e.GOButtonClose->ActiveSelf());
    driver.Seconds(0.2);
    EXPECT_EQ(Body(kMercury).WorldPosition().XY(), home);
    EXPECT_EQ(Body(kMercury).LocalScale(), (engine::Vec3{1, 1, 1}));

    // Gives any sequence that outlived the close time to speak; the record must still hold nothing
    // but the close's own sound.
    driver.Seconds(15);
    EXPECT_EQ(PathsSince(before), (Lines{"Sounds/gum_blow"})) << "no narration after a close";
}

// The shrinks started by a close go on although the sequences around them stopped.
TEST_F(ExplorerTest, CloseShrinksTheBoxAndTheButtonAwayInAThirdOfASecond) {
    Open();
    PlanetInfoContoller& e = Explorer();
    TapBody(kEarth);
    driver.Seconds(2);
    TapClose();
    driver.Seconds(0.15);
    EXPECT_TRUE(e.GOTextBox->ActiveSelf());
    // 1.05 is the size at which the box rests when fully shown, so anything below it halfway
    // through means the shrink is under way.
    EXPECT_LT(e.GOTextBox->LocalScale().x, 1.05F);
    driver.Seconds(0.15 + kFrame);
    EXPECT_FALSE(e.GOTextBox->ActiveSelf());
    EXPECT_FALSE(e.GOButtonClose->ActiveSelf());
    EXPECT_EQ(e.GOTextBox->LocalScale(), (engine::Vec3{0, 0, 1}));
}

// A close tapped as the box begins to pop up: its grow outlasts the shrink, yet the next
// pop-up grows from nothing again instead of showing the box at full size at once.
TEST_F(ExplorerTest, AfterACloseDuringThePopUpTheNextPopUpGrowsFromNothing) {
    Open();
    PlanetInfoContoller& e = Explorer();
    TapBody(kEarth);
    ASSERT_TRUE(RunUntilHeard("Sounds/blop", 1).has_value());
    // Two frames into the pop-up the grow has barely begun, so the close's shrink and the grow run
    // at the same time.
    driver.Frames(2);
    TapClose();
    driver.Seconds(1.5);
    ASSERT_FALSE(e.GOTextBox->ActiveSelf());
    TapBody(kEarth);
    ASSERT_TRUE(RunUntilHeard("Sounds/blop", 1).has_value());
    // One frame after the blop the scale must still be under half. A size left over from the
    // earlier grow would show here at once, whereas after 0.6 s both cases would look alike at
    // 1.05.
    driver.Frames(1);
    for (const auto& shown : {e.GOTextBox, e.GOButtonClose}) {
        ASSERT_TRUE(shown->ActiveSelf()) << shown->Name();
        EXPECT_LT(shown->LocalScale().x, 0.5F) << shown->Name();
    }
    driver.Seconds(0.6);
    for (const auto& shown : {e.GOTextBox, e.GOButtonClose}) {
        EXPECT_FLOAT_EQ(shown->LocalScale().x, 1.05F) << shown->Name();
    }
}

// Both numbers count from 1. Going from seven letters to three would reveal slots left over from
// the first name, going from three to six would reveal slots not filled again, and the same body
// twice checks that it can be chosen anew.
struct SecondTapCase {
    const char* name;
    int first;
    int second;
};

class AfterAClose : public ExplorerTest, public ::testing::WithParamInterface<SecondTapCase> {};

TEST_P(AfterAClose, TheNextTapShowsItsBodyAsTheFirstTime) {
    const SecondTapCase& c = GetParam();
    Open();
    TapBody(c.first);
    // Waits for the second letter, "e" for Mercury and "u" for Sun, so that the close interrupts
    // the spelling.
    ASSERT_TRUE(RunUntilHeard(
                    "Sounds/LettersAudio/" +
                    Spelled(std::string(
                        Constants::arrayObjNameEnglish[static_cast<std::size_t>(c.first - 1)]))[1])
                    .has_value());
    TapClose();
    driver.Seconds(1);
    // Noted only after the close has played out, so the first sound counted is the next tap's.
    const std::size_t before = heard.size();
    TapBody(c.second);
    const std::string name = UnicodeText::ToLower(
        Constants::arrayObjNameEnglish[static_cast<std::size_t>(c.second - 1)]);
    const std::string word = "Sounds/WordsAudio/" + name;
    ASSERT_TRUE(RunUntilHeard(word).has_value());
    Lines expected = LetterClips(Spelled(name), "");
    expected.push_back(word);
    EXPECT_EQ(NarrationSince(before), expected);
    EXPECT_EQ(ShownLetters(), Spelled(name));
    EXPECT_EQ(PathsSince(before).front(), "Sounds/gum_blow");
    EXPECT_EQ(Body(c.second).WorldPosition().XY(), Explorer().Vect2PlanetSpot);
}

INSTANTIATE_TEST_SUITE_P(Explorer, AfterAClose,
                         ::testing::Values(SecondTapCase{"SameBody", kMercury, kMercury},
                                           SecondTapCase{"ShorterName", kMercury, kSun},
                                           SecondTapCase{"LongerName", kSun, kSaturn}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplorerTest, ABodyTappedOnItsWayHomeTakesThatPointAsItsPlace) {
    Open();
    PlanetInfoContoller& e = Explorer();
    const engine::Vec2 home = Body(kSaturn).WorldPosition().XY();
    TapBody(kSaturn);
    driver.Seconds(2);
    TapClose();
    // The flight home takes half a second, so 0.2 s in the body is between the spot and its old
    // place. The two assertions below make sure of that before the point is used.
    driver.Seconds(0.2);
    const engine::Vec2 midway = TapBodyNotingItsPlace(kSaturn);
    ASSERT_NE(midway, home);
    ASSERT_NE(midway, e.Vect2PlanetSpot);
    EXPECT_EQ(e.Vec2PlanetOriginal, midway);
    driver.Seconds(2);
    EXPECT_EQ(Body(kSaturn).WorldPosition().XY(), e.Vect2PlanetSpot);
    TapClose();
    driver.Seconds(1);
    // The second close returns the body to where it was last tapped, not to its first place: each
    // tap overwrites Vec2PlanetOriginal.
    EXPECT_EQ(Body(kSaturn).WorldPosition().XY(), midway);
    EXPECT_EQ(Body(kSaturn).LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(ExplorerTest, WhileABodyIsShownTapsOnTheOthersDoNothing) {
    Open();
    PlanetInfoContoller& e = Explorer();
    TapBody(kMercury);
    driver.Seconds(3);
    const std::size_t before = heard.size();
    const std::string word = e.strGameWord;
    for (int k : {kSun, kEarth, kSaturn, kMoon}) {
        // Comparing places exactly works because the first tap has stopped the orbit; otherwise
        // the bodies could drift between the two readings.
        const engine::Vec2 place = Body(k).WorldPosition().XY();
        TapBody(k);
        EXPECT_EQ(Body(k).WorldPosition().XY(), place);
        EXPECT_EQ(Body(k).LocalScale(), (engine::Vec3{1, 1, 1}));
    }
    EXPECT_EQ(e.intNowSelected, kMercury - 1);
    EXPECT_EQ(e.strGameWord, word);
    // Mercury's narration may rightly go on during these taps, so only the tap sound is ruled out
    // rather than any sound at all.
    for (const std::string& path : PathsSince(before)) {
        EXPECT_NE(path, "Sounds/gum_blow");
    }
}

TEST_F(ExplorerTest, TheOrbitTurnsUntilTheFirstTapAndStaysStoppedAfterAClose) {
    Open();
    PlanetInfoContoller& e = Explorer();
    engine::SceneObject& orbit = e.animator->Object();
    const engine::Vec2 before = Body(kEarth).WorldPosition().XY();
    driver.Seconds(2);
    const float turned = orbit.LocalRotation();
    // A full turn of 360 degrees takes kOrbitTurnSeconds, so two seconds give 720 divided by that
    // number, to within a tenth of a degree.
    EXPECT_NEAR(turned, 2 * 360 / game::kOrbitTurnSeconds, 0.1F);
    EXPECT_NE(Body(kEarth).WorldPosition().XY(), before);

    TapBody(kMercury);
    const float stopped = orbit.LocalRotation();
    driver.Seconds(2);
    TapClose();
    driver.Seconds(5);
    EXPECT_EQ(e.animator->Speed(), 0);
    EXPECT_EQ(orbit.LocalRotation(), stopped);
    // Taken five seconds after the close and compared five seconds later, so an orbit that started
    // again late would be noticed too.
    const engine::Vec2 earth = Body(kEarth).WorldPosition().XY();
    driver.Seconds(5);
    EXPECT_EQ(Body(kEarth).WorldPosition().XY(), earth);
}

// A body number no button carries changes nothing and says which number it was.
TEST_F(ExplorerTest, ANumberOutsideTheBodiesIsRefusedWithALogLine) {
    Open();
    PlanetInfoContoller& e = Explorer();
    // These lie just outside 1 to 12 on both sides, plus a negative number. They go straight to
    // the controller because no button sends them.
    for (int number : {0, -1, 13}) {
        e.btnClickedPlanet(number);
        EXPECT_EQ(log.CountContaining("no body number " + std::to_string(number) + ";"), 1);
    }
    // Two seconds pass both the pop-up at 0.8 s and the first slot at 1.2 s, so a sequence started
    // by mistake would have been heard or seen. The speed of 1 below shows that a refused number
    // does not stop the orbit either.
    driver.Seconds(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(e.animator->Speed(), 1);
    EXPECT_FALSE(e.GOTextBox->ActiveSelf());
    EXPECT_TRUE(e.CGPlanetPanel->BlocksInput());
}

TEST_F(ExplorerTest, DownAndCancelOnlyLog) {
    Open();
    PlanetInfoContoller& e = Explorer();
    // Both handlers are called directly, and neither may open the box or make a sound.
    e.btnClickedDown();
    e.btnClickedCancel();
    EXPECT_EQ(log.Count("Down"), 1);
    EXPECT_EQ(log.Count("Cancel"), 1);
    EXPECT_FALSE(e.GOTextBox->ActiveSelf());
    EXPECT_TRUE(heard.empty());
}

} // namespace
