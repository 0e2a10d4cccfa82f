/*
 * Plays visits to the game scene on a headless world and checks what the flow answers. Visit
 * writes a body number into the save and opens the scene; four pieces then bring the props, seven
 * props or Done bring the anagram, and Done from there leaves for the menu. Tests send the bus
 * events themselves, then read which objects are on, the flow's counters and the recorder's
 * journal. Where the events matter, journal.size() is taken just before the action so that earlier
 * lines stay out of the comparison. Time moves only through the driver, so delays are pinned by
 * looking shortly before and shortly after them.
 */
#include "GameFixture.h"
#include "LayoutRules.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/draw/sprite.h"
#include "tests/support/NamedCases.h"

#include <climits>

namespace {

using test_support::PrintTo;

using Lines = std::vector<std::string>;

// --- start -----------------------------------------------------------------------------------

class BodyStart : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // The test compares real pictures from the sprite sheet, so it needs the cooked content;
    // GameTest's default is none.
    BodyStart() : GameTest(Content::Cooked) {}
};

TEST_P(BodyStart, ShowsTheBodysPictureHalfSeenWithThePuzzle) {
    const int body = GetParam();
    Visit(body);
    const auto sheet = engine::LoadSpriteSheet(driver.world.Resources(), "Planets/planets2048");
    ASSERT_EQ(sheet.size(), 12U);
    const engine::Sprite& shown = Flow().imgPlanet->GetSprite();
    // Bodies count from 1 and the sheet from 0: body 7 must show sheet[6]. The texture is compared
    // as well as the name.
    EXPECT_EQ(shown.texture, sheet[static_cast<std::size_t>(body - 1)].texture);
    EXPECT_EQ(shown.name, sheet[static_cast<std::size_t>(body - 1)].name);
    // Half seen until the fourth piece is placed, which brings the alpha to 1.
    EXPECT_FLOAT_EQ(Flow().CGPlanet->Alpha(), 0.5F);
    EXPECT_TRUE(Shown("GOPuzzlePanel"));
    EXPECT_TRUE(Shown("GOPlanet"));
    EXPECT_TRUE(Shown("GOAnagramPanel"));
    EXPECT_FALSE(Shown("GOPlanetInfoPanel"));
    EXPECT_FALSE(Shown("GOPropsPanel"));
    EXPECT_FALSE(Shown("GOButtonDone"));
    EXPECT_FALSE(Shown("GOPlanet/GOFace"));
    EXPECT_FALSE(Shown("GOWinningPanel"));
    // This is the furthest a pupil may move from the middle of its eye on each axis; the Pupils
    // cases below reach both 27 and body 7's 13.
    EXPECT_EQ(Flow().fltEyeSize, body == 7 ? 13.0F : 27.0F);
    // The marker's place is already stored at the start; it is where the body lands when the props
    // are left.
    const engine::Vec3 spot = driver.Object("transformPlanetSpotForAnagram").WorldPosition();
    EXPECT_EQ(Flow().Vect2PlanetSpot.x, spot.x);
    EXPECT_EQ(Flow().Vect2PlanetSpot.y, spot.y);
    EXPECT_EQ(log.Count("Incorrect intelligence level."), 0);
}

// Range leaves out its end, so bodies 1 to 12 run.
INSTANTIATE_TEST_SUITE_P(Game, BodyStart, ::testing::Range(1, 13), test_support::BodyCaseName);

struct ExplorerCase {
    const char* name;
    int stored;
    int logged; // lines of the store naming intLevels
};

class ExplorerStart : public GameTest, public ::testing::WithParamInterface<ExplorerCase> {};

// Outside 0 to 12 there is no body: a hand-edited or foreign save file opens the explorer too,
// the store reading the number as 0 with one line.
TEST_P(ExplorerStart, OpensTheExplorerWithoutTheBody) {
    Visit(GetParam().stored);
    driver.Frames(2);
    EXPECT_FALSE(Shown("GOAnagramPanel"));
    EXPECT_TRUE(Shown("GOPlanetInfoPanel"));
    EXPECT_FALSE(Shown("GOPlanet"));
    EXPECT_FALSE(Shown("GOPuzzlePanel"));
    EXPECT_FALSE(Shown("GOButtonDone"));
    // A stored 0 is a proper value and logs nothing; the other cases must log exactly one line, so
    // a number read twice with two complaints would fail.
    EXPECT_EQ(log.CountContaining("The saved intLevels"), GetParam().logged);
    EXPECT_EQ(log.Count("Incorrect intelligence level."), 0);
}

// Thirteen is the first number past the last body, and INT_MIN is where subtracting one or
// negating would overflow an int.
INSTANTIATE_TEST_SUITE_P(Game, ExplorerStart,
                         ::testing::Values(ExplorerCase{"Overview", 0, 0},
                                           ExplorerCase{"Negative", -3, 1},
                                           ExplorerCase{"Thirteen", 13, 1},
                                           ExplorerCase{"FarAbove", 99, 1},
                                           ExplorerCase{"LowestInt", INT_MIN, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the road of one visit: Mercury ----------------------------------------------------------

TEST_F(GameTest, TheFirstThreePiecesOnlyCount) {
    Visit(2);
    for (int i = 0; i < 3; ++i) {
        PiecePlaced();
        // The fourth piece's change shows a frame later, so a frame after each piece gives a
        // switch that came too early the chance to be seen.
        driver.Frames(1);
    }
    EXPECT_EQ(Flow().intNoPuzzlePicesDone, 3);
    EXPECT_FALSE(Shown("GOPropsPanel"));
    EXPECT_FLOAT_EQ(Flow().CGPlanet->Alpha(), 0.5F);
}

TEST_F(GameTest, TheFourthPieceBringsThePropsOnTheNextFrameAndHidesThePuzzleLater) {
    Visit(2);
    for (int i = 0; i < 4; ++i) {
        PiecePlaced();
    }
    // The events are delivered at once, but the stage waits for the next frame.
    EXPECT_FALSE(Shown("GOPropsPanel"));
    driver.Frames(1);
    EXPECT_TRUE(Shown("GOPropsPanel"));
    EXPECT_FLOAT_EQ(Flow().CGPlanet->Alpha(), 1.0F);
    EXPECT_TRUE(Shown("GOPlanet/GOFace"));
    // The count starts over with the switch, so it reads 0 here and not 4.
    EXPECT_EQ(Flow().intNoPuzzlePicesDone, 0);
    // The puzzle panel outlasts the switch by about two seconds: still on at 1.9 s, off by 2.1 s.
    driver.Seconds(1.9);
    EXPECT_TRUE(Shown("GOPuzzlePanel"));
    driver.Seconds(0.2);
    EXPECT_FALSE(Shown("GOPuzzlePanel"));
}

TEST_F(GameTest, TheFirstPropGrowsTheDoneButtonWithItsSound) {
    Visit(2);
    FinishPuzzle();
    const std::size_t mark = journal.size();
    PropPlaced();
    // Which reaction sound is played is drawn at random, so WithReactions gives them one name
    // before comparing.
    EXPECT_EQ(WithReactions(JournalSince(mark)),
              (Lines{"FaceAnimTrigger 1", "PlaySound reaction 0.8"}));
    // Done appears between 0.25 and 0.35 s after the prop, and its sound comes with it, not with
    // the prop.
    driver.Seconds(0.25);
    EXPECT_FALSE(Shown("GOButtonDone"));
    driver.Seconds(0.1);
    EXPECT_TRUE(Shown("GOButtonDone"));
    EXPECT_EQ(WithReactions(JournalSince(mark)),
              (Lines{"FaceAnimTrigger 1", "PlaySound reaction 0.8", "PlaySound 0 0.4"}));
    driver.Seconds(0.6);
    // Done's full size is 1.05, not 1.
    EXPECT_FLOAT_EQ(driver.Object("GOButtonDone").LocalScale().x, 1.05F);
    EXPECT_FLOAT_EQ(driver.Object("GOButtonDone").LocalScale().y, 1.05F);
}

TEST_F(GameTest, PropsTwoToSixOnlyMakeTheFaceReactAndPunchTheBody) {
    Visit(2);
    FinishPuzzle();
    PropPlaced();
    // Lets the first prop's button sound pass, so it falls before the mark.
    driver.Seconds(1);
    const std::size_t mark = journal.size();
    for (int i = 2; i <= 6; ++i) {
        PropPlaced();
        driver.Frames(1);
    }
    Lines reacted;
    for (int i = 2; i <= 6; ++i) {
        reacted.insert(reacted.end(), {"FaceAnimTrigger 1", "PlaySound reaction 0.8"});
    }
    EXPECT_EQ(WithReactions(JournalSince(mark)), reacted);
    EXPECT_TRUE(Shown("GOPropsPanel"));
    EXPECT_EQ(Flow().intNoPropsInPlace, 6);
    // Read one frame after the sixth prop, while the punch still has the body out of shape.
    EXPECT_NE(driver.Object("GOPlanet").LocalScale().x, 1.0F);
    // The punches started one frame apart; the scale must still come back to 1 and not keep a
    // remainder from them.
    driver.Seconds(1.6);
    EXPECT_NEAR(driver.Object("GOPlanet").LocalScale().x, 1.0F, 1e-5);
    EXPECT_NEAR(driver.Object("GOPlanet").LocalScale().y, 1.0F, 1e-5);
}

TEST_F(GameTest, TheSeventhPropSwitchesToTheAnagramBeforeTheFaceReacts) {
    Visit(2);
    FinishPuzzle();
    for (int i = 1; i <= 6; ++i) {
        PropPlaced();
    }
    driver.Seconds(1);
    const std::size_t mark = journal.size();
    PropPlaced();
    // The order matters here: the button sound and the anagram's set-up with the body's number
    // come before the face's reaction to the same prop.
    EXPECT_EQ(WithReactions(JournalSince(mark)),
              (Lines{"PlaySound 1 0.4", "SetUpAnaGram 2", "FaceAnimTrigger 1",
                     "PlaySound reaction 0.8"}));
    EXPECT_TRUE(Shown("GOAnagramPanel"));
    EXPECT_FALSE(Shown("GOPropsPanel"));
    EXPECT_FALSE(Shown("GOPuzzlePanel"));
    EXPECT_EQ(Flow().intNoPropsInPlace, 0);
}

TEST_F(GameTest, LeavingThePropsFliesTheBodyAndBringsDoneBackAfterItsShrink) {
    Visit(2);
    FinishPuzzle();
    PropPlaced();
    driver.Seconds(1);
    Flow().BtnClickedDone();
    // Done stays on while it shrinks and goes off between 0.25 and 0.35 s after the press.
    driver.Seconds(0.25);
    EXPECT_TRUE(Shown("GOButtonDone"));
    driver.Seconds(0.1);
    EXPECT_FALSE(Shown("GOButtonDone"));
    driver.Seconds(0.2);
    // By 0.55 s the flight is over and the body is on the marker's spot.
    const engine::Vec3 body = driver.Object("GOPlanet").WorldPosition();
    EXPECT_FLOAT_EQ(body.x, Flow().Vect2PlanetSpot.x);
    EXPECT_FLOAT_EQ(body.y, Flow().Vect2PlanetSpot.y);
    driver.Seconds(1.15); // 1.7 s after Done
    EXPECT_FALSE(Shown("GOButtonDone"));
    // Done is back between 1.7 and 1.85 s after the press.
    driver.Seconds(0.15);
    EXPECT_TRUE(Shown("GOButtonDone"));
}

// Done pressed as it grows in: its grow outlasts the shrink, yet for the anagram it grows in
// from nothing again instead of showing at full size at once.
TEST_F(GameTest, DonePressedAsItGrowsInGrowsInAgainForTheAnagram) {
    Visit(2);
    FinishPuzzle();
    PropPlaced();
    driver.Seconds(0.3);
    ASSERT_TRUE(Shown("GOButtonDone"));
    // Two more frames put the press in the middle of the growth, with most of it still to run.
    driver.Frames(2);
    Flow().BtnClickedDone();
    driver.Seconds(1.5);
    ASSERT_FALSE(Shown("GOButtonDone"));
    driver.Seconds(0.3);
    ASSERT_TRUE(Shown("GOButtonDone"));
    // Seen 1.8 s after the press; a scale under half shows that it has just begun to grow, where a
    // leftover from the first growth would be near 1.05.
    EXPECT_LT(driver.Object("GOButtonDone").LocalScale().x, 0.5F);
    driver.Seconds(0.6);
    EXPECT_FLOAT_EQ(driver.Object("GOButtonDone").LocalScale().x, 1.05F);
}

TEST_F(GameTest, DoneDuringThePropsMovesOnWithFewerThanSevenProps) {
    Visit(5);
    FinishPuzzle();
    PropPlaced();
    PropPlaced();
    driver.Seconds(1);
    const std::size_t mark = journal.size();
    driver.Tap("GOButtonDone");
    // No prop is placed after the mark, so there is no face reaction in these lines.
    EXPECT_EQ(JournalSince(mark), (Lines{"PlaySound 1 0.4", "SetUpAnaGram 5"}));
    EXPECT_TRUE(Shown("GOAnagramPanel"));
    // In the props stage Done moves on to the anagram; it takes a second Done to leave for the
    // menu.
    EXPECT_EQ(driver.world.SceneName(), "Game");
}

TEST_F(GameTest, TheSolvedAnagramShowsTheWinSmilesAndGrowsDone) {
    Visit(2);
    FinishPuzzle();
    for (int i = 1; i <= 7; ++i) {
        PropPlaced();
    }
    // Done returns for the anagram within 1.85 s, so its sound falls before the mark and the one
    // expected below belongs to the win.
    driver.Seconds(2);
    const std::size_t mark = journal.size();
    AnagramSolved();
    EXPECT_TRUE(Shown("GOWinningPanel"));
    driver.Seconds(0.35);
    // The celebration's fairy dust comes with the winning panel, before the face smiles.
    EXPECT_EQ(JournalSince(mark),
              (Lines{"PlaySound 33 0.3", "FaceAnimTrigger 2", "PlaySound 0 0.4"}));
    driver.Tap("GOButtonDone");
    EXPECT_EQ(driver.world.SceneName(), "MainMenu");
}

TEST_F(GameTest, DoneDuringTheAnagramLeavesForTheMenu) {
    Visit(2);
    FinishPuzzle();
    PropPlaced();
    driver.Seconds(1);
    Flow().BtnClickedDone();
    // Done is off for most of this time and has to be back before it can be tapped.
    driver.Seconds(2);
    driver.Tap("GOButtonDone");
    EXPECT_EQ(driver.world.SceneName(), "MainMenu");
}

TEST_F(GameTest, PropsBeforeThePropsStageShowsAreDoneOnTheWayToTheMenu) {
    Visit(2);
    for (int i = 0; i < 4; ++i) {
        PiecePlaced();
    }
    // No frame runs after the pieces, so the props stage has not come in when these seven arrive;
    // the visit then ends in the menu instead of at the anagram.
    for (int i = 0; i < 7; ++i) {
        PropPlaced();
    }
    driver.Frames(1);
    EXPECT_EQ(driver.world.SceneName(), "MainMenu");
}

TEST_F(GameTest, AHiddenFlowHearsNothing) {
    Visit(2);
    driver.Object("GameController").SetActive(false);
    for (int i = 0; i < 4; ++i) {
        PiecePlaced();
    }
    driver.Object("GameController").SetActive(true);
    // Events sent while the flow is off are lost, not kept: after two frames back on, the count is
    // still 0 and no stage has changed.
    driver.Frames(2);
    EXPECT_EQ(Flow().intNoPuzzlePicesDone, 0);
    EXPECT_FALSE(Shown("GOPropsPanel"));
}

// --- leaving and keys ------------------------------------------------------------------------

struct Stage {
    const char* name;
    int body;
    int pieces;
    int props;
};

class Leaving : public GameTest, public ::testing::WithParamInterface<Stage> {
protected:
    void Reach() {
        Visit(GetParam().body);
        for (int i = 0; i < GetParam().pieces; ++i) {
            PiecePlaced();
        }
        // Lets the props stage come in before any prop is placed. Without this frame the seven
        // props of the Anagram case would lead to the menu, as in the test above, and the leaving
        // tests would prove nothing.
        driver.Frames(1);
        for (int i = 0; i < GetParam().props; ++i) {
            PropPlaced();
        }
        driver.Frames(2);
    }
};

TEST_P(Leaving, TheBackKeyReturnsToTheMenu) {
    Reach();
    driver.Press("back");
    driver.Frames(1);
    EXPECT_EQ(driver.world.SceneName(), "MainMenu");
}

TEST_P(Leaving, TheHomeButtonReturnsToTheMenu) {
    Reach();
    driver.Tap("BtnHome");
    EXPECT_EQ(driver.world.SceneName(), "MainMenu");
}

TEST_P(Leaving, KeyAPlaysItsSound) {
    Reach();
    // Taken after Reach, so the sounds made on the way to the stage are left out.
    const std::size_t mark = journal.size();
    driver.Press("a");
    EXPECT_EQ(JournalSince(mark), Lines{"PlaySound 27 0.4"});
    EXPECT_EQ(driver.world.SceneName(), "Game");
}

// Four pieces and one prop stop in the props stage, four and seven reach the anagram, and body 0
// opens the explorer with no events at all.
INSTANTIATE_TEST_SUITE_P(Game, Leaving,
                         ::testing::Values(Stage{"Puzzle", 4, 0, 0}, Stage{"Props", 4, 4, 1},
                                           Stage{"Anagram", 4, 4, 7}, Stage{"Explorer", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pupils ----------------------------------------------------------------------------------

struct PupilCase {
    const char* name;
    int body;
    engine::Vec2 pointer;
    engine::Vec2 expected;
};

class Pupils : public GameTest, public ::testing::WithParamInterface<PupilCase> {};

// The pointer's distance from the screen's middle, as a share of half the screen, is scaled by the
// eye size and held to it on each axis. For {1440, 270}: 480 / 960 = 0.5 and -270 / 540 = -0.5, so
// with 27 the pupil goes to {13.5, -13.5}. For {2600, 1500} both shares pass 1 and the pupil stops
// at {27, 27}.
TEST_P(Pupils, FollowThePointerWithinTheEye) {
    // The puzzle stage is enough: the face is still off there, yet its pupils already follow.
    Visit(GetParam().body);
    driver.world.GetInput().SetPointerPosition(GetParam().pointer);
    driver.Frames(1);
    for (const char* pupil :
         {"GOPlanet/GOFace/GOEyeL/GOPupilL", "GOPlanet/GOFace/GOEyeR/GOPupilR"}) {
        const engine::Vec3 at = driver.Object(pupil).LocalPosition();
        EXPECT_NEAR(at.x, GetParam().expected.x, 1e-4) << pupil;
        EXPECT_NEAR(at.y, GetParam().expected.y, 1e-4) << pupil;
        EXPECT_EQ(at.z, 0.0F);
    }
}

// The origin is the bottom left corner, so {0, 0} pulls the pupils down and left. The corners give
// the full size on both axes at once: the limit is a square, not a circle.
INSTANTIATE_TEST_SUITE_P(Game, Pupils,
                         ::testing::Values(PupilCase{"TopRight", 2, {1920, 1080}, {27, 27}},
                                           PupilCase{"BeyondTopRight", 2, {2600, 1500}, {27, 27}},
                                           PupilCase{"BottomLeft", 2, {0, 0}, {-27, -27}},
                                           PupilCase{"Centre", 2, {960, 540}, {0, 0}},
                                           PupilCase{"TopLeft", 2, {0, 1080}, {-27, 27}},
                                           PupilCase{"QuarterWay", 2, {1440, 270}, {13.5F, -13.5F}},
                                           PupilCase{"SaturnTopRight", 7, {1920, 1080}, {13, 13}},
                                           PupilCase{"SaturnBottomLeft", 7, {0, 0}, {-13, -13}},
                                           PupilCase{"SaturnCentre", 7, {960, 540}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, PupilsRestWhileTheLeftEyeIsOff) {
    Visit(3);
    const engine::Vec3 before = driver.Object("GOPlanet/GOFace/GOEyeR/GOPupilR").LocalPosition();
    // Only the left eye goes off, but the right pupil is the one checked: the left eye's state
    // holds both still.
    driver.Object("GOPlanet/GOFace/GOEyeL").SetActive(false);
    driver.world.GetInput().SetPointerPosition({1920, 1080});
    driver.Frames(1);
    const engine::Vec3 after = driver.Object("GOPlanet/GOFace/GOEyeR/GOPupilR").LocalPosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

// --- layout ----------------------------------------------------------------------------------

TEST_F(GameTest, EveryControlSuitsSmallHandsAtEveryScreenShape) {
    Visit(2);
    // Brings Done onto the screen at its full size, so it is measured along with the other
    // buttons.
    FinishPuzzle();
    PropPlaced();
    driver.Seconds(1);
    const auto buttons = Buttons(driver.world);
    // Without this an empty list would skip the loop and pass.
    ASSERT_GE(buttons.size(), 2U);
    for (const auto& [path, button] : buttons) {
        ExpectFitForSmallHands(path, TapRect(*button));
    }
}

} // namespace
