/*
 * Checks when the faces on the menu's bodies start to move and which expression they show. The
 * MenuFaces tests load the menu scene without running a frame, so they can read each face's
 * category and resting state first, then step the driver at 60 frames a second and watch the
 * animator's speed, clip time and expression parameter. StillFaces needs no menu: it builds one
 * button with a face in a bare world and tries categories outside 0 and 1.
 */
#include "MenuFixture.h"

#include "menu/MenuFace.h"

#include "core/SceneServices.h"
#include "faces/FaceRig.h"

#include "engine/draw/animator.h"
#include "engine/scene/random.h"

#include <array>
#include <map>
#include <set>

namespace {

constexpr std::array<const char*, 12> kBodies{"Sun",     "Mercury", "Venus",  "Earth",
                                              "Mars",    "Jupiter", "Saturn", "Uranus",
                                              "Neptune", "Pluto",   "Moon",   "Comet"};
// Looked up by exact float equality, so the fractions need their F suffix to match a float delay.
const std::set<float> kDelays{1, 2, 5, 6, 1.8F, 1.2F, 0.5F, 0.8F};

class MenuFaces : public MenuTest {
protected:
    // A fixed seed, set before any scene loads, makes the drawn delays and smiles repeat from run
    // to run.
    MenuFaces() { engine::SeedRandom(20261223); }

    engine::SceneObject& Face(std::string_view body) const {
        return driver->Object("MainMenu/" + std::string(body) + "/Face");
    }
    MenuFace& Starter(std::string_view body) const { return *Face(body).GetComponent<MenuFace>(); }
    engine::Animator& Anim(std::string_view body) const {
        return *Face(body).GetComponent<engine::Animator>();
    }
    int Expression(std::string_view body) const {
        return Anim(body).GetInteger(std::string(FaceRig::kParameter));
    }
    /// Loads the menu without running a frame.
    void LoadMenu() {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intCategory = 2;
        data.Write(record);
        driver->world.LoadSceneNow("MainMenu");
    }
};

// The menu's choice: most faces smile after their own delay, Earth and the Comet wink at once,
// the Sun stays still.
TEST_F(MenuFaces, EveryBodyButtonHasAFaceOfItsCategory) {
    LoadMenu();
    std::map<int, std::set<std::string>> byCategory;
    for (const char* body : kBodies) {
        byCategory[Starter(body).intPlanetCategory].insert(body);
    }
    EXPECT_EQ(byCategory[1], (std::set<std::string>{"Earth", "Comet"}));
    EXPECT_EQ(byCategory[0].size(), 9U);
    EXPECT_FALSE(byCategory[0].contains("Sun"));
    // Nine faces in category 0 and two in category 1 leave one of the twelve bodies, the Sun,
    // alone in a third category.
    EXPECT_EQ(byCategory.size(), 3U);
}

TEST_F(MenuFaces, CategoryOneWinksOnTheFrameAfterTheMenuStarts) {
    LoadMenu();
    EXPECT_EQ(Anim("Earth").Speed(), 0);
    EXPECT_EQ(Expression("Earth"), 1);
    driver->Frames(1);
    EXPECT_EQ(Anim("Earth").Speed(), 1);
    EXPECT_EQ(Expression("Earth"), 4);
    EXPECT_EQ(Expression("Comet"), 4);
    // Speed 1 only says that the clip may run; the further frames show that its time really
    // advances.
    driver->Frames(10);
    EXPECT_GT(Anim("Earth").ClipTime(), 0);
}

// Category 0 stands still for its drawn delay, one of the eight, then plays its drawn smile.
TEST_F(MenuFaces, CategoryZeroWaitsItsDelayThenSmiles) {
    LoadMenu();
    std::map<std::string, double> movedAt;
    std::set<float> delays;
    // Seven seconds are 420 frames, one second more than the longest delay of 6 needs.
    for (int frame = 1; frame <= 60 * 7; ++frame) {
        driver->Frames(1);
        for (const char* body : kBodies) {
            // A face already in the map is skipped, so its entry keeps the first frame on which it
            // moved.
            if (Starter(body).intPlanetCategory != 0 || movedAt.contains(body)) {
                continue;
            }
            if (Anim(body).Speed() == 0) {
                EXPECT_EQ(Anim(body).ClipTime(), 0) << body << " moved while still";
                EXPECT_EQ(Expression(body), 1) << body;
            } else {
                movedAt[body] = frame / 60.0;
                EXPECT_EQ(Expression(body), Starter(body).intNormalSmile) << body;
            }
        }
    }
    ASSERT_EQ(movedAt.size(), 9U);
    for (const auto& [body, at] : movedAt) {
        const MenuFace& face = Starter(body);
        EXPECT_TRUE(kDelays.contains(face.floatDelay)) << body << ": " << face.floatDelay;
        EXPECT_TRUE(face.intNormalSmile >= 1 && face.intNormalSmile <= 3) << body;
        // The tolerance is a frame and a half, 0.025 s: a delay of 0.5 s is due on frame 30, and
        // frames 29 to 31 pass.
        EXPECT_NEAR(at, face.floatDelay, 1.5 / 60) << body;
        delays.insert(face.floatDelay);
    }
    EXPECT_GT(delays.size(), 1U); // the faces come alive one by one
}

TEST_F(MenuFaces, TheSunNeverMoves) {
    LoadMenu();
    // Longer than the longest delay, so a Sun that was merely waiting would have moved by now.
    driver->Seconds(8);
    EXPECT_EQ(Anim("Sun").Speed(), 0);
    EXPECT_EQ(Anim("Sun").ClipTime(), 0);
    EXPECT_EQ(Expression("Sun"), 1);
}

TEST_F(MenuFaces, ABodyWithAFaceStillOpensItsVisit) {
    StartLaterRun();
    driver->Seconds(1);
    driver->Tap("MainMenu/Comet");
    driver->Frames(1);
    // The Comet is at index 11 in kBodies, and body numbers count from 1.
    EXPECT_EQ(data.Saved().intLevels, 12);
}

// Any category other than 0 and 1 keeps the face still with the expression the scene gave it.
struct StillCase {
    // Becomes the test's name suffix, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char* name;
    int category;
};

class StillFaces : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillFaces, StayStill) {
    engine::World world;
    engine::SceneObject& button = world.CreateObject("Button");
    button.SetActive(false);
    // The button is inactive until the category is set, so the face first becomes active with the
    // category under test. The 13 is the starting expression that the last check expects to find
    // unchanged.
    FaceRig::Add(button, world, "Face", 3, 200, 13).AddComponent<MenuFace>().intPlanetCategory =
        GetParam().category;
    button.SetActive(true);
    world.Advance(7, kFrame);
    const auto& animator = *button.FindChild("Face")->GetComponent<engine::Animator>();
    EXPECT_EQ(animator.Speed(), 0);
    EXPECT_EQ(animator.GetInteger(std::string(FaceRig::kParameter)), 13);
}

// One value just above the two handled categories, one just below and one far outside.
INSTANTIATE_TEST_SUITE_P(Menu, StillFaces,
                         ::testing::Values(StillCase{"Two", 2}, StillCase{"Minus", -1},
                                           StillCase{"FarAbove", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
