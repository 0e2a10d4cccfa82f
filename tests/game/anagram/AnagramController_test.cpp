/*
 * Plays the anagram stage headlessly and checks its layout, dragging, narration and completion.
 * The fixture tests open the game scene for a body number and a group of settings, then bring the
 * stage up through the flow or by raising "SetUpAnaGram" on the bus. Tiles are dragged onto slots
 * with Place, and a slot's "LetterSaved" events lead to the spelled name and "AnagramCompleted".
 * Expectations on order and timing are read from the trace, which keeps events, sounds and log
 * lines in one list with their game times. The two tests at the end build small worlds of their
 * own to try a short scene and a missing settings store.
 */
#include "AnagramFixture.h"
#include "LayoutRules.h"
#include "tests/game/MissingStore.h"

#include "game/anagram/AnagramScene.h"

#include "game/letters/LetterPieces.h"

#include "core/Constants.h"
#include "core/SceneServices.h"
#include "core/UnicodeText.h"

#include "engine/draw/canvas_view.h"
#include "tests/support/DrawnOrder.h"
#include "tests/support/NamedCases.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

using Texts = std::vector<std::string>;

// Timing bounds are written as a few of these, because the stage can react only on a frame and so
// lands slightly after the exact moment.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Index i is also the number of the tile and slot that carry the letter. The "r" stands at both 2
// and 5, so those two tiles can be exchanged without misspelling the name.
const Texts kMercury{"m", "e", "r", "c", "u", "r", "y"};

// The letter goes through Constants::SafeFilePath, so the result is a path and not always the bare
// character; a plain "m" gives Sounds/LettersAudio/m.
std::string LetterClip(const std::string& letter, const std::string& suffix = "") {
    return "Sounds/LettersAudio/" + Constants::SafeFilePath(letter) + suffix;
}

using test_support::PrintTo;

// Skips the inactive tiles left over by a short name. The order is that of the Letters list, which
// is the order of the name and not the order on screen.
Texts ShownLetters(const AnagramController& stage) {
    Texts shown;
    for (const auto& tile : stage.Letters) {
        if (tile->Object().ActiveSelf()) {
            shown.push_back(tile->strletter);
        }
    }
    return shown;
}

// --- layout ---------------------------------------------------------------------------------

TEST_F(AnagramTest, MercuryLaysOutSevenPairsAndHidesTheEighth) {
    // Body numbers start at 1 and the stage's selection at 0, so body 2 has to give intNowSelected
    // 1.
    ReachAnagram(2, {});
    const AnagramController& stage = Stage();
    ASSERT_EQ(stage.Letters.size(), 8U);
    ASSERT_EQ(stage.Slots.size(), 8U);
    EXPECT_EQ(stage.strGameWord, "mercury");
    EXPECT_EQ(stage.charGameLetters, kMercury);
    EXPECT_EQ(stage.intNowSelected, 1);
    for (std::size_t i = 0; i < kMercury.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Tile(i).Object().ActiveSelf());
        EXPECT_EQ(Tile(i).Object().Name(), "Letter" + std::to_string(i));
        EXPECT_EQ(Tile(i).strletter, kMercury[i]);
        EXPECT_EQ(Tile(i).textLetter->Text(), kMercury[i]);
        EXPECT_EQ(Tile(i).IDLetter, static_cast<int>(i));
        EXPECT_TRUE(Slot(i).Object().ActiveSelf());
        EXPECT_EQ(Slot(i).Object().Name(), "LetterSlot");
        EXPECT_EQ(Slot(i).strSlotLetter, kMercury[i]);
        EXPECT_EQ(Slot(i).txtHintLetter->Text(), kMercury[i]);
        EXPECT_EQ(Slot(i).IDSlot, static_cast<int>(i));
        EXPECT_EQ(Tile(i).CG->Alpha(), 1.0F);
    }
    // Seven letters use pairs 0 to 6. The spare pair must be hidden and its slot letter empty.
    EXPECT_FALSE(Tile(7).Object().ActiveSelf());
    EXPECT_FALSE(Slot(7).Object().ActiveSelf());
    EXPECT_EQ(Slot(7).strSlotLetter, "");
}

TEST_F(AnagramTest, PairsAppearOneAfterAnotherFromTheNextFrame) {
    Open(2, {});
    FinishPuzzle();
    PropPlaced();
    driver.Frames(1);
    Flow().BtnClickedDone();
    // -1 marks a pair not seen yet. Each pass looks before it advances, so pass 0 is the state
    // right after the click and a value of 1 means one frame later.
    std::vector<int> shownAt(7, -1);
    // Ninety frames leave ample room: seven pairs at the widest allowed gap need 1 + 6 * 7 = 43.
    for (int frame = 0; frame < 90; ++frame) {
        for (std::size_t i = 0; i < shownAt.size(); ++i) {
            if (shownAt[i] < 0 && Tile(i).Object().ActiveSelf()) {
                EXPECT_TRUE(Slot(i).Object().ActiveSelf()) << i;
                shownAt[i] = frame;
            }
        }
        driver.Frames(1);
    }
    EXPECT_EQ(shownAt[0], 1) << "hidden in the frame of the set-up, shown in the next";
    for (std::size_t i = 1; i < shownAt.size(); ++i) {
        // 0.06 s is 3.6 frames, so it takes 4 whole ones; with the two single waits that makes 6,
        // and the bounds allow one frame either way.
        const int gap = shownAt[i] - shownAt[i - 1];
        // Two one-frame waits and 0.06 s.
        EXPECT_GE(gap, 5) << i;
        EXPECT_LE(gap, 7) << i;
    }
}

// Tile i sits in a fixed column; no name of two letters or more reads in its own order.
TEST_F(AnagramTest, TheTileRowNeverSpellsANameInItsOwnOrder) {
    Open(2, {});
    // The columns are read once, from the tiles' start positions, and serve for all the names
    // below, since letter i is always given to tile i.
    std::vector<float> x;
    for (std::size_t i = 0; i < 8; ++i) {
        x.push_back(Tile(i).startPosition.x);
    }
    int names = 0;
    for (const char* language : {"english", "italian", "spanish", "german", "french", "japanese"}) {
        for (std::string_view name : Constants::ObjName(language)) {
            for (bool caps : {false, true}) {
                const Texts letters = UnicodeText::SplitCharacters(
                    caps ? UnicodeText::ToUpper(name) : UnicodeText::ToLower(name));
                if (letters.size() < 2) {
                    continue; // one letter can only read as itself
                }
                // Sorting the letter indices by their tile's x gives the row as a child reads it
                // from left to right. Comparing letters instead of indices also catches a name
                // whose repeated letters would make a shuffled row read correctly.
                std::vector<std::size_t> order(letters.size());
                std::iota(order.begin(), order.end(), 0);
                std::sort(order.begin(), order.end(),
                          [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
                Texts shown;
                for (std::size_t i : order) {
                    shown.push_back(letters[i]);
                }
                EXPECT_NE(shown, letters) << language << ' ' << name << (caps ? " caps" : "");
                ++names;
            }
        }
    }
    // 12 names in 6 languages and 2 cases make 144, less the two passes of the one-letter name, so
    // 142. The count fails if a list comes back short and names go unchecked.
    EXPECT_EQ(names, 12 * 6 * 2 - 2) << "every name but the Japanese Moon's, twice";
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from x 0
// to 10 and one starting at 10 are apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Tiles and slots are for small fingers too, and at rest no tile touches a slot, the body at its
// anagram spot or the grown Done button.
TEST_F(AnagramTest, TilesAndSlotsSuitSmallHandsAndKeepClearOfEachOther) {
    ReachAnagram(2, {.language = "italian", .narration = false}); // "mercurio": all eight pairs
    std::vector<std::pair<std::string, engine::Rect>> pieces;
    for (std::size_t i = 0; i < 8; ++i) {
        pieces.emplace_back("Letter" + std::to_string(i), TapRect(Tile(i).Object()));
        pieces.emplace_back("LetterSlot#" + std::to_string(i + 1), TapRect(Slot(i).Object()));
    }
    // The shorter side is measured, so a piece that is wide but flat fails as well.
    for (const auto& [name, rect] : pieces) {
        ExpectFitForSmallHands(name, rect);
        EXPECT_GE(std::min(rect.width, rect.height), 120.0F) << name;
    }
    // Starting b after a compares each couple once and never a piece with itself; the 16 pieces
    // give 120 couples.
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            EXPECT_FALSE(Overlap(pieces[a].second, pieces[b].second))
                << pieces[a].first << " and " << pieces[b].first;
        }
    }
    // WorldPosition is used as the centre here, so half the size is taken off on both axes: 105
    // for the 210 square of the button and 260 for the 520 square of the body.
    const engine::Vec3 done = driver.Object("GOButtonDone").WorldPosition();
    const engine::Rect grownDone{done.x - 105, done.y - 105, 210, 210};
    const engine::Vec3 spot = driver.Object("transformPlanetSpotForAnagram").WorldPosition();
    const engine::Rect body{spot.x - 260, spot.y - 260, 520, 520};
    for (const auto& [name, rect] : pieces) {
        EXPECT_FALSE(Overlap(rect, grownDone)) << name;
        EXPECT_FALSE(Overlap(rect, body)) << name;
    }
}

// A finger's width (120 canvas px) lies between the Done button, grown, and the tile nearest
// it, whatever the name's length and at every screen shape from 4:3 to 21:9 (the canvas is
// fitted whole, so the gap scales with it).
TEST_F(AnagramTest, TheRightmostTileKeepsAFingersWidthFromDone) {
    // The cases run from eight letters down to one, because the row closes up for short names and
    // its right edge moves with the length.
    for (const auto& [language, body] : std::vector<std::pair<const char*, int>>{
             {"italian", 2}, {"english", 2}, {"english", 9}, {"english", 4}, {"japanese", 11}}) {
        ReachAnagram(body, {.language = language, .narration = false});
        driver.Seconds(1); // Done has grown
        const engine::Rect done = TapRect(driver.Object("GOButtonDone"));
        float rightmost = 0;
        // The loop stops at the name's length so that hidden tiles, which no finger can hit, do
        // not count towards the right edge.
        for (std::size_t i = 0; i < Stage().charGameLetters.size(); ++i) {
            const engine::Rect tile = TapRect(Tile(i).Object());
            rightmost = std::max(rightmost, tile.x + tile.width);
        }
        for (const ScreenShape& shape :
             {ScreenShape{"4:3", 4, 3}, ScreenShape{"16:9", 16, 9}, ScreenShape{"19.5:9", 19.5F, 9},
              ScreenShape{"21:9", 21, 9}}) {
            // The shape matters here and not the resolution, so the ratio is simply scaled up:
            // 16:9 becomes 1600 by 900.
            const engine::Vec2 output{shape.width * 100, shape.height * 100};
            const engine::CanvasView view = engine::CanvasView::Fit(kCanvas, output);
            // Both edges go through the same view, so any margin beside the fitted canvas cancels
            // out and the gap is the canvas distance times the scale. The 0.01 allows for float
            // rounding.
            const float gap =
                view.CanvasToOutput({done.x, 0}).x - view.CanvasToOutput({rightmost, 0}).x;
            EXPECT_GE(gap, 120 * view.scale - 0.01F)
                << language << " body " << body << " at " << shape.name;
        }
    }
}

// The anagram's drag happens over the slots, the other tiles and the Done button: the dragged
// tile is drawn over all of them until it is let go, and then back in its row.
TEST_F(AnagramTest, ADraggedTileIsDrawnOverEverythingUntilLetGo) {
    ReachAnagram(2, {.narration = false});
    driver.Seconds(1);
    using test_support::DrawnAt;
    const auto order = [this] { return test_support::DrawnOrder(driver.world); };
    engine::SceneObject& tile = Tile(3).Object();
    // At rest tile 3 is drawn before tile 4. Without that precondition, finding it above tile 4
    // during the drag would prove nothing.
    const auto resting = order();
    ASSERT_LT(DrawnAt(resting, tile), DrawnAt(resting, Tile(4).Object()));
    driver.pointer.Queue(engine::PointerAction::Down, engine::DrawnCentre(tile));
    driver.Frames(1);
    // The move is queued after a frame has applied the press, so the tile is already held when the
    // finger travels.
    driver.pointer.Queue(engine::PointerAction::Move,
                         engine::DrawnCentre(tile) + engine::Vec2{40, 30});
    driver.Frames(1);
    const auto held = order();
    for (const engine::SceneObject* other :
         {&Tile(0).Object(), &Tile(4).Object(), &Tile(6).Object(), &Slot(3).Object(),
          &driver.Object("GOButtonDone"), &driver.Object("BtnHome"), &driver.Object("GOPlanet")}) {
        EXPECT_GT(DrawnAt(held, tile), DrawnAt(held, *other)) << other->Name();
    }
    driver.pointer.Queue(engine::PointerAction::Up, engine::DrawnCentre(tile));
    driver.Frames(1);
    // The whole draw order is compared, so a tile put back in the wrong place, or another object
    // disturbed by the drag, fails too.
    EXPECT_EQ(order(), resting);
}

// A tile that locks while its slot still swells and shrinks in its set-up punch keeps its own
// size: once the punches are over it is drawn as large as a tile locked at leisure.
TEST_F(AnagramTest, ATileLockedDuringItsSlotsSetUpPunchKeepsItsOwnSize) {
    // Opens the scene afresh for each measurement, locks tile 0 a given number of frames after
    // slot 0 appears, and returns the size at which the tile is finally drawn.
    const auto lockedSize = [this](int framesAfterTheSlotShows) {
        Open(4, {.narration = false}); // "earth": e is tile 0 and slot 0
        FinishPuzzle();
        PropPlaced();
        driver.Frames(1);
        Flow().BtnClickedDone();
        // Waits for the slot itself, so the frame count that follows starts at its appearance and
        // not at the click. The limit of 120 keeps a slot that never shows from hanging the test.
        for (int i = 0; i < 120 && !Slot(0).Object().ActiveSelf(); ++i) {
            driver.Frames(1);
        }
        driver.Frames(framesAfterTheSlotShows);
        Place(0, 0, 2000);
        EXPECT_TRUE(Tile(0).boolLocked) << framesAfterTheSlotShows;
        // Measuring waits until the punches have ended; earlier, a size in mid-swing would be
        // mistaken for a lasting one.
        driver.Seconds(2);
        const engine::Rect drawn = DrawnRect(*Tile(0).Object().GetComponent<engine::Drawable>());
        return engine::Vec2{drawn.width, drawn.height};
    };
    // 90 frames is 1.5 s after the slot shows, the unhurried case the others are compared with. It
    // is also tied to kLetterPieceSize, so all of them being wrong by the same amount would still
    // fail.
    const engine::Vec2 unhurried = lockedSize(90);
    EXPECT_NEAR(unhurried.x, game::kLetterPieceSize, 0.01F);
    for (const int frames : {0, 2, 5, 9, 14, 20}) {
        const engine::Vec2 size = lockedSize(frames);
        EXPECT_NEAR(size.x, unhurried.x, 0.01F)
            << "locked " << frames << " frames after the slot showed";
        EXPECT_NEAR(size.y, unhurried.y, 0.01F)
            << "locked " << frames << " frames after the slot showed";
    }
}

// One name to lay out: the language, body number and capitals setting that select it, and the
// letters the stage must split it into, in order.
struct NameCase {
    const char* name;
    const char* language;
    int body;
    bool caps;
    Texts letters;
};

// Runs each layout test below once for each NameCase.
class Names : public AnagramTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, TakeOnePairPerLetter) {
    const NameCase& c = GetParam();
    ReachAnagram(c.body, {.language = c.language, .caps = c.caps, .narration = false});
    EXPECT_EQ(Stage().charGameLetters, c.letters);
    EXPECT_EQ(ShownLetters(Stage()), c.letters);
    // All eight slots are checked, so a slot left showing beyond the end of the name fails as well
    // as one missing inside it.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Slot(i).Object().ActiveSelf(), i < c.letters.size()) << i;
    }
}

// However long the name, its slots keep the row's spacing and sit in its middle, under the
// body's anagram spot; every tile still reaches its slot.
TEST_P(Names, SitInTheMiddleOfTheRowUnderTheBodyAndCanBeCompleted) {
    const NameCase& c = GetParam();
    ReachAnagram(c.body, {.language = c.language, .caps = c.caps, .narration = false});
    const std::size_t n = c.letters.size();
    const auto x = [this](std::size_t i) { return Slot(i).Object().WorldPosition().x; };
    const float spot = driver.Object("transformPlanetSpotForAnagram").WorldPosition().x;
    // The midpoint of the first and last slots is the middle of the whole row because the spacing
    // is even, which the loop below verifies. For one letter both ends are the same slot.
    EXPECT_NEAR((x(0) + x(n - 1)) / 2, spot, 0.5F);
    const float pitch = game::AnagramColumnX(1) - game::AnagramColumnX(0);
    for (std::size_t i = 1; i < n; ++i) {
        EXPECT_NEAR(x(i) - x(i - 1), pitch, 0.01F) << i;
        EXPECT_EQ(Slot(i).Object().WorldPosition().y, game::kSlotRowY) << i;
    }
    // The tiles close up in the order the scene gave their columns, centred like the slots as
    // far as the row reaches, so a one-letter name's tile sits right under its slot.
    std::vector<std::size_t> byX(n);
    // Tiles are ranked by where they now stand, so neighbours in byX are neighbours on screen.
    // Each neighbour must be one pitch further right and must also come from a later original
    // column, which shows that closing up kept their order.
    std::iota(byX.begin(), byX.end(), std::size_t{0});
    const auto tileX = [this](std::size_t i) { return Tile(i).Object().WorldPosition().x; };
    std::sort(byX.begin(), byX.end(),
              [&](std::size_t a, std::size_t b) { return tileX(a) < tileX(b); });
    for (std::size_t r = 1; r < n; ++r) {
        EXPECT_NEAR(tileX(byX[r]) - tileX(byX[r - 1]), pitch, 0.01F) << r;
        EXPECT_LT(game::kTileColumns[byX[r - 1]], game::kTileColumns[byX[r]]) << r;
    }
    // The tile row is required to be centred for up to six letters; longer names are checked only
    // for spacing and order.
    if (n <= 6) {
        EXPECT_NEAR((tileX(byX[0]) + tileX(byX[n - 1])) / 2, spot, 0.5F);
    }
    // Completing the name from this layout shows that tiles and slots still work where they were
    // moved to, not just that they are drawn there.
    for (std::size_t i = 0; i < n; ++i) {
        Place(i, i);
    }
    driver.Seconds(1);
    EXPECT_EQ(trace.Of("event", "AnagramCompleted").size(), 1U);
}

// Two children play at once: each finger carries its own tile, and each tile locks in its slot.
TEST_F(AnagramTest, TwoFingersPlaceTwoTilesAtOnce) {
    ReachAnagram(2, {.narration = false});
    PlaceTogether({{{0, 0}, {4, 4}}});
    // Either finger may land first, so the events are sorted before comparing. The number after
    // "0:" is the slot's index.
    Texts saved = trace.Texts("event", "LetterSaved", setUpAt);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (Texts{"LetterSaved {0: 0}", "LetterSaved {0: 4}"}));
    for (const std::size_t i : {0U, 4U}) {
        EXPECT_TRUE(Tile(i).boolLocked) << i;
        // Exact equality is intended: a locked tile takes its slot's position and does not stay
        // where the finger left it.
        EXPECT_EQ(Tile(i).Object().WorldPosition().XY(), Slot(i).Object().WorldPosition().XY())
            << i;
    }
}

// The accented and Japanese names check that splitting goes by character and not by byte, since
// "é" and "月" take several bytes in UTF-8. Capitals must turn "ú" into "Ú" and leave Japanese
// unchanged, and an unknown language falls back to the English names.
INSTANTIATE_TEST_SUITE_P(
    Anagram, Names,
    ::testing::Values(
        NameCase{"MoonSmall", "english", 11, false, {"m", "o", "o", "n"}},
        NameCase{"MoonCapitals", "english", 11, true, {"M", "O", "O", "N"}},
        NameCase{"FrenchVenusAccent", "french", 3, false, {"v", "é", "n", "u", "s"}},
        NameCase{"SpanishJupiterCapitals", "spanish", 6, true, {"J", "Ú", "P", "I", "T", "E", "R"}},
        NameCase{"ItalianMercurioAllEight",
                 "italian",
                 2,
                 false,
                 {"m", "e", "r", "c", "u", "r", "i", "o"}},
        NameCase{"JapaneseMoonOne", "japanese", 11, true, {"月"}},
        NameCase{"JapaneseUranusThree", "japanese", 8, false, {"天", "王", "星"}},
        NameCase{"UnknownLanguageIsEnglish", "klingon", 4, false, {"e", "a", "r", "t", "h"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds a body number to put straight on the bus.
class BodyNumber : public AnagramTest, public ::testing::WithParamInterface<int> {};

// The flow sends only 1 to 12; anything else on the bus still lays out a name.
TEST_P(BodyNumber, OutsideTwoToTwelveSelectsTheSun) {
    Open(2, {.narration = false});
    // Raising the event directly goes round the flow, which would not send most of these numbers.
    // Body 1 selects index 0 by the normal rule; 0, 13 and -4 must end there too, without an index
    // outside the list of names.
    EventManager::TriggerEvent("SetUpAnaGram", EventPayload::IntMap{{0, GetParam()}});
    driver.Seconds(1);
    EXPECT_EQ(Stage().intNowSelected, 0);
    EXPECT_EQ(ShownLetters(Stage()), (Texts{"s", "u", "n"}));
}

// GoogleTest allows no minus sign in a test name, so -4 is named Minus4.
INSTANTIATE_TEST_SUITE_P(Anagram, BodyNumber, ::testing::Values(1, 0, 13, -4),
                         [](const auto& info) {
                             return info.param < 0 ? "Minus" + std::to_string(-info.param)
                                                   : "Body" + std::to_string(info.param);
                         });

// --- narration ------------------------------------------------------------------------------

struct SpeedCase {
    // The speed is the extra pause in seconds after each spelled letter; at 0 the clips follow one
    // another directly.
    const char* name;
    float speed;
};

// Runs the whole spelling once for each pause.
class Reading : public AnagramTest, public ::testing::WithParamInterface<SpeedCase> {};

// The two "r" tiles trade slots: the letter spoken is the slot's, which is the tile's.
TEST_P(Reading, SpeaksEachPlacedLetterThenSpellsTheNameThenTheWord) {
    const float speed = GetParam().speed;
    ReachAnagram(2, {.speed = speed});
    // Tile 2 goes to slot 5 and tile 5 to slot 2. Both carry "r", so both must lock, and the saved
    // index must be the slot's: the second move reports 5 and not 2.
    const std::vector<std::pair<std::size_t, std::size_t>> moves{{0, 0}, {2, 5}, {1, 1}, {5, 2},
                                                                 {3, 3}, {4, 4}, {6, 6}};
    for (const auto& [tile, slot] : moves) {
        const std::size_t before = trace.lines.size();
        Place(tile, slot);
        ASSERT_TRUE(Tile(tile).boolLocked) << tile;
        EXPECT_EQ(trace.Texts("event", "LetterSaved", before),
                  Texts{"LetterSaved {0: " + std::to_string(slot) + "}"});
        EXPECT_EQ(trace.Texts("sound", "Sounds/LettersAudio/", before),
                  Texts{LetterClip(kMercury[slot])});
        // Letting each clip finish keeps the next placement from cutting it. After the last tile
        // there is no wait, because the spelling follows its clip and must be caught from the
        // start.
        if (tile != 6) {
            driver.Seconds(ClipSeconds(LetterClip(kMercury[slot])) + 0.1);
        }
    }
    // Taken after the last placement, so that letter's own clip is already behind this index. What
    // remains is seven spelled letters and the word, hence the 8 below.
    const std::size_t lastPlaced = trace.lines.size();
    driver.Seconds(20);

    const std::vector<TraceLine> spoken = trace.Narration(lastPlaced);
    ASSERT_EQ(spoken.size(), 8U);
    const std::vector<TraceLine> completed = trace.Of("event", "AnagramCompleted", setUpAt);
    ASSERT_EQ(completed.size(), 1U);
    // After the last placed letter, the spelled reading; after its last pause, the word.
    double previousEnd = spoken[0].time;
    EXPECT_GE(spoken[0].time, trace.Of("event", "LetterSaved", setUpAt).back().time +
                                  ClipSeconds(LetterClip("y")) - 0.001);
    // Each letter is timed against the end of the one before, which is its start plus its clip's
    // length. With a speed of 0.8 it must begin between 0.8 s and 0.85 s after that end, three
    // frames being 0.05 s. The first letter has no predecessor here and is checked above.
    for (std::size_t k = 0; k < kMercury.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(spoken[k].text, LetterClip(kMercury[k]));
        if (k > 0) {
            EXPECT_GE(spoken[k].time, previousEnd + speed - 0.001);
            EXPECT_LE(spoken[k].time, previousEnd + speed + 3 * kFrameSeconds);
        }
        previousEnd = spoken[k].time + ClipSeconds(spoken[k].text);
    }
    // The pause also follows the last letter, so completion is held to the same window as a
    // further letter would be.
    EXPECT_GE(completed[0].time, previousEnd + speed - 0.001);
    EXPECT_LE(completed[0].time, previousEnd + speed + 3 * kFrameSeconds);
    EXPECT_EQ(spoken[7].text, "Sounds/WordsAudio/mercury");
    EXPECT_EQ(spoken[7].time, completed[0].time) << "the word follows the completion at once";
    EXPECT_TRUE(Shown("GOWinningPanel"));
}

INSTANTIATE_TEST_SUITE_P(Anagram, Reading,
                         ::testing::Values(SpeedCase{"Normal", 0}, SpeedCase{"Slow", 0.8F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnagramTest, EachSlotPunchesAsItsLetterIsSpelled) {
    ReachAnagram(11, {});
    for (std::size_t i = 0; i < 4; ++i) {
        Place(i, i);
        // No wait after the fourth tile, so the loop below is already watching when the spelling
        // begins.
        if (i < 3) {
            driver.Seconds(1.5);
        }
    }
    // Now spelling: note when each slot starts to swell and when each letter starts.
    std::map<std::size_t, double> swelled;
    // Ends at completion, or after 600 frames, which is 10 s, if completion never comes.
    for (int frame = 0; frame < 600 && trace.Of("event", "AnagramCompleted").empty(); ++frame) {
        driver.Frames(1);
        for (std::size_t i = 0; i < 4; ++i) {
            // Keeps the first frame at which the slot is more than 1% over its size; later frames
            // of the same swell must not overwrite that time.
            if (!swelled.contains(i) && Slot(i).Object().LocalScale().x > 1.01F) {
                swelled[i] = driver.world.Time().now;
            }
        }
    }
    const std::vector<TraceLine> letters = trace.Of("sound", "Sounds/LettersAudio/");
    ASSERT_GE(letters.size(), 8U);
    ASSERT_EQ(swelled.size(), 4U);
    for (std::size_t k = 0; k < 4; ++k) {
        // The trace holds four clips from placing and then four from spelling, so the last four
        // are wanted: with 8 lines these are indices 4 to 7.
        const double started = letters[letters.size() - 4 + k].time;
        EXPECT_GE(swelled[k], started - 0.001) << k;
        EXPECT_LE(swelled[k], started + 2 * kFrameSeconds) << k;
    }
}

TEST_F(AnagramTest, WithNarrationOffTheLastContactCompletesAndNothingIsSpoken) {
    ReachAnagram(2, {.narration = false});
    for (std::size_t i = 0; i < kMercury.size(); ++i) {
        Place(i, i);
    }
    driver.Seconds(3);
    EXPECT_TRUE(trace.Of("sound", "Sounds/LettersAudio/").empty());
    EXPECT_TRUE(trace.Of("sound", "Sounds/WordsAudio/").empty());
    ASSERT_EQ(trace.Of("event", "AnagramCompleted").size(), 1U);
    // Inside the delivery of the last "LetterSaved", inside the tile's contact handling: before
    // that tile writes its log line.
    const auto& lines = trace.lines;
    // Searches from the end, because seven "LetterSaved" lines are in the trace and the last one
    // triggers the completion.
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const TraceLine& l) {
        return l.kind == "event" && l.text.starts_with("LetterSaved");
    });
    ASSERT_NE(last, lines.rend());
    // The base of a reverse iterator points one past the element found, so this is the line
    // recorded directly after the last "LetterSaved".
    const auto after = last.base();
    ASSERT_NE(after, lines.end());
    EXPECT_EQ(after->text, "AnagramCompleted");
    ASSERT_NE(after + 1, lines.end());
    EXPECT_EQ((after + 1)->kind, "event") << "the flow's face reaction comes first";
    // The tile writes this line after its event has been delivered. Finding it behind the
    // completion, at the same game time, shows that everything ran inside that one delivery and
    // not on a later frame.
    const auto trigger = std::find_if(after, lines.end(), [](const TraceLine& l) {
        return l.kind == "log-info" && l.text == "Letter Trigger";
    });
    ASSERT_NE(trigger, lines.end());
    EXPECT_EQ(trigger->time, last->time);
    EXPECT_EQ(log.Count("Letter Trigger"), 7);
}

TEST_F(AnagramTest, AQuickSecondPlacementCutsTheFirstLetterAndStartsTheSpellingOnce) {
    ReachAnagram(2, {});
    // The first five are placed at leisure so that one quick pair, tiles 5 and 6, is all that
    // overlaps.
    for (std::size_t i = 0; i < 5; ++i) {
        Place(i, i);
        driver.Seconds(1.5);
    }
    const std::size_t from = trace.lines.size();
    Place(5, 5, 200);
    Place(6, 6, 200);
    const std::vector<TraceLine> placed = trace.Of("sound", "Sounds/LettersAudio/", from);
    ASSERT_EQ(placed.size(), 2U);
    // A precondition of the test: unless the second letter starts before the first clip would have
    // ended, nothing is cut and the rest proves nothing.
    ASSERT_LT(placed[1].time, placed[0].time + ClipSeconds(placed[0].text)) << "not quick enough";
    driver.Seconds(20);
    const std::vector<TraceLine> spoken = trace.Narration(from);
    // Both placed letters are listed although the first is cut short, since the trace notes a clip
    // when it starts. With seven spelled letters and the word that makes ten lines; a spelling
    // started twice would add more.
    Texts expected{LetterClip("r"), LetterClip("y")};
    for (const std::string& letter : kMercury) {
        expected.push_back(LetterClip(letter));
    }
    expected.push_back("Sounds/WordsAudio/mercury");
    Texts texts;
    for (const TraceLine& line : spoken) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, expected);
    EXPECT_GE(spoken[2].time, placed[1].time + ClipSeconds(placed[1].text) - 0.001);
    EXPECT_EQ(trace.Of("event", "AnagramCompleted").size(), 1U);
}

// The expected paths are written out in full and not built with LetterClip, so that the conversion
// of letters to file names is itself under test.
struct PathCase {
    const char* name;
    const char* language;
    int body;
    bool caps;
    Texts letterClips;
    std::string wordClip;
};

// Runs one complete anagram for each PathCase.
class ClipPaths : public AnagramTest, public ::testing::WithParamInterface<PathCase> {};

// Paths take the letters as shown, capitals included; the lookup finds the clips either way.
TEST_P(ClipPaths, FollowTheShownCaseAndTheLanguage) {
    const PathCase& c = GetParam();
    ReachAnagram(c.body, {.language = c.language, .caps = c.caps});
    for (std::size_t i = 0; i < c.letterClips.size(); ++i) {
        Place(i, i);
        driver.Seconds(1.5);
    }
    driver.Seconds(20);
    // Each letter is heard twice, once when placed and once when spelled, and then the word: the
    // two Japanese letters give 2 + 2 + 1 = 5 lines.
    Texts expected = c.letterClips;
    expected.insert(expected.end(), c.letterClips.begin(), c.letterClips.end());
    expected.push_back(c.wordClip);
    EXPECT_EQ(trace.NarrationTexts(setUpAt), expected);
    EXPECT_EQ(trace.Of("event", "AnagramCompleted").size(), 1U);
}

// Spanish paths end in "es" and Japanese ones in "jp", while English has no ending. An accented
// "ó" is written "oses" in a path, so as a letter it becomes "oseses", and "plutón" becomes
// "plutosesnes".
INSTANTIATE_TEST_SUITE_P(
    Anagram, ClipPaths,
    ::testing::Values(PathCase{"MoonCapitals",
                               "english",
                               11,
                               true,
                               {"Sounds/LettersAudio/M", "Sounds/LettersAudio/O",
                                "Sounds/LettersAudio/O", "Sounds/LettersAudio/N"},
                               "Sounds/WordsAudio/MOON"},
                      PathCase{"MoonSmall",
                               "english",
                               11,
                               false,
                               {"Sounds/LettersAudio/m", "Sounds/LettersAudio/o",
                                "Sounds/LettersAudio/o", "Sounds/LettersAudio/n"},
                               "Sounds/WordsAudio/moon"},
                      PathCase{"SpanishPlutoAccent",
                               "spanish",
                               10,
                               false,
                               {"Sounds/LettersAudio/pes", "Sounds/LettersAudio/les",
                                "Sounds/LettersAudio/ues", "Sounds/LettersAudio/tes",
                                "Sounds/LettersAudio/oseses", "Sounds/LettersAudio/nes"},
                               "Sounds/WordsAudio/plutosesnes"},
                      PathCase{"JapaneseEarth",
                               "japanese",
                               4,
                               false,
                               {"Sounds/LettersAudio/地jp", "Sounds/LettersAudio/球jp"},
                               "Sounds/WordsAudio/地球jp"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens the same scene with no content, so no letter or word clip can be found.
class WithoutClips : public AnagramTest {
protected:
    WithoutClips() : AnagramTest(Content::None) {}
};

TEST_F(WithoutClips, TheSpellingGoesOnAtOnceAndCompletes) {
    ReachAnagram(11, {});
    // Nothing is waited for between the placements, since there is no clip to let finish.
    for (std::size_t i = 0; i < 4; ++i) {
        Place(i, i);
    }
    const double placed = driver.world.Time().now;
    driver.Seconds(0.5);
    const std::vector<TraceLine> completed = trace.Of("event", "AnagramCompleted");
    // Four letters need about 1 + 4 * 2 = 9 frames; the limit of 12 leaves three to spare and
    // would be broken by waiting for a clip that does not exist.
    ASSERT_EQ(completed.size(), 1U);
    // A frame for the placed letter, two per spelled letter (its wait and the pause).
    EXPECT_LE(completed[0].time, placed + 12 * kFrameSeconds);
    EXPECT_TRUE(trace.Narration().empty());
}

} // namespace

namespace {

// A scene with fewer pairs than the name has letters: the name is cut to the pairs there are
// (and says so in the log), so it can still be completed.
TEST(AnagramShortScene, ANameLongerThanThePiecesIsCutToThemAndCanBeCompleted) {
    DataFolder data;
    engine::LogCapture log;
    SceneDriver driver(data.Path());
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.boolCapsOn = false;
    record.boolNarration = false;
    // The record has to be on disk before the scene starts, for the settings store to load it.
    data.Write(record);
    driver.world.RegisterScene("Short", [](engine::World& w) {
        SceneServices::AddTo(w);
        engine::SceneObject& panel = w.CreateObject("Panel");
        auto& stage = panel.AddComponent<AnagramController>();
        // A slot and a tile are added in the same pass, so equal indices in the two lists form a
        // pair, as the stage expects. The three columns stand at x 300, 600 and 900.
        for (int i = 0; i < 3; ++i) {
            const float x = 300 + 300 * static_cast<float>(i);
            stage.Slots.emplace_back(&game::AddLetterSlot(panel, w, {x, 600, 0}));
            stage.Letters.emplace_back(
                &game::AddLetterTile(panel, w, "Letter" + std::to_string(i), {x, 200, 0}));
        }
    });
    driver.Start("Short");
    TraceRecorder trace;
    EventManager::TriggerEvent("SetUpAnaGram", EventPayload::IntMap{{0, 2}});
    driver.Seconds(1);
    auto* stage = driver.world.FindActive<AnagramController>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->charGameLetters, (Texts{"m", "e", "r"}));
    EXPECT_EQ(log.CountContaining("\"mercury\" needs 7"), 1);
    // The events are raised by hand in place of drags. With narration off, the third must complete
    // the name at once, so no time is given to pass before the check.
    for (int slot = 0; slot < 3; ++slot) {
        EventManager::TriggerEvent("LetterSaved", EventPayload::IntMap{{0, slot}});
    }
    EXPECT_EQ(trace.Of("event", "AnagramCompleted").size(), 1U);
}

// A stage in a scene built without the store reads the game's defaults (capitals, narration
// on) and says which service is missing, once for all the times it reads the settings.
TEST(AnagramWithoutStore, SpellsWithTheDefaultsAndSaysOnceThatTheStoreIsMissing) {
    DataFolder data;
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    // The saved file asks for small letters while the defaults use capitals, so "MARS" below shows
    // that the defaults were used and not the file.
    record.boolCapsOn = false;
    data.Write(record);
    engine::LogCapture log;
    SceneDriver driver(data.Path());
    driver.world.RegisterScene("Bare", [](engine::World& w) {
        // These two are added by hand because SceneServices::AddTo, which would normally be called
        // here, would bring the settings store along.
        w.CreateObject("Constants").AddComponent<Constants>();
        w.CreateObject("EventManager").AddComponent<EventManager>();
        game::AddAnagramStage(w, w.CreateObject("GOAnagramPanel"));
    });
    driver.Start("Bare");
    EventManager::TriggerEvent("SetUpAnaGram", EventPayload::IntMap{{0, 5}});
    driver.Seconds(1);
    auto* stage = driver.world.FindActive<AnagramController>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->strGameWord, "MARS");
    // Saving a letter makes the stage consult its settings again after the set-up, which gives the
    // missing-store line a chance to appear a second time; the count must stay at 1.
    EventManager::TriggerEvent("LetterSaved", EventPayload::IntMap{{0, 0}});
    driver.Seconds(1);
    EXPECT_EQ(log.Count(MissingStoreLine("GOAnagramPanel")), 1);
}

} // namespace
