#include "FaceFixture.h"
#include "tests/game/MissingStore.h"

#include "game/faces/FaceScene.h"
#include "tests/support/NamedCases.h"

#include <array>
#include <map>
#include <regex>
#include <set>

namespace {

using test_support::PrintTo;

using Lines = std::vector<std::string>;

const std::set<int> kAhhSounds{19, 21, 26, 34};
const std::set<int> kOoSounds{25, 27, 34};

// The sound number of a "PlaySound N 0.8" line, or -1 for any other line or volume.
int ReactionSound(const std::string& line) {
    static const std::regex reaction("PlaySound (\\d+) 0\\.8");
    std::smatch m;
    return std::regex_match(line, m, reaction) ? std::stoi(m[1]) : -1;
}

// --- the resting face and its place ------------------------------------------------------

struct RestCase {
    const char* name;
    int body;
    int rest;
    engine::Vec3 place; // in the body's units; the body picture is 520 wide
    float scale;
};

class FaceRest : public FaceTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(FaceRest, EachBodyRestsWithItsFaceWhereItsPictureHasItsMiddle) {
    const RestCase& c = GetParam();
    Visit(c.body);
    EXPECT_EQ(Anim().intNowPlanet, c.body);
    EXPECT_EQ(Expression(), c.rest);
    EXPECT_NEAR(Face().LocalPosition().x, c.place.x, 0.01);
    EXPECT_NEAR(Face().LocalPosition().y, c.place.y, 0.01);
    EXPECT_NEAR(Face().LocalScale().x, c.scale, 1e-4);
    EXPECT_NEAR(Face().LocalScale().y, c.scale, 1e-4);
    FinishPuzzle();
    driver.Seconds(5); // it rests there, blinking and breathing, until a prop lands
    EXPECT_EQ(Expression(), c.rest);
}

INSTANTIATE_TEST_SUITE_P(Game, FaceRest,
                         ::testing::Values(RestCase{"Sun", 1, 1, {0, 0, 0}, 0.80F},
                                           RestCase{"Mercury", 2, 1, {0, 0, 0}, 1.0F},
                                           RestCase{"Saturn", 7, 2, {0, 0, 0}, 0.70F},
                                           RestCase{"Comet", 12, 1, {-75.4F, 79.04F, 0}, 0.40F}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- reactions to props ------------------------------------------------------------------

TEST_F(FaceTest, APlacedPropShowsAnExpressionWithOneSoundForASecond) {
    VisitWithFace(2);
    const std::size_t mark = journal.size();
    PropPlaced();
    const Lines sounds = SoundsSince(mark);
    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_NE(ReactionSound(sounds[0]), -1) << sounds[0];
    const int shown = Expression();
    EXPECT_TRUE(shown == 11 || shown == 12 || shown == 13) << shown;
    driver.Seconds(0.95);
    EXPECT_EQ(Expression(), shown);
    driver.Seconds(0.1);
    EXPECT_EQ(Expression(), 1);
    EXPECT_EQ(SoundsSince(mark).size(), 1U); // the return to rest is silent
}

// Many reactions in a row: 11 and 12 come with the "ahh" sounds; 13 comes from two draws, one
// taking the "oo" list and one the "ahh" list, so 13 is heard with every sound of both lists
// (19, 21 and 26 only through the "ahh" draw, 25 and 27 only through the "oo" one); 13 about
// as often as 11 and 12 together.
TEST_F(FaceTest, ExpressionsAndTheirSoundsComeFromTheirLists) {
    VisitWithFace(4);
    constexpr int kReactions = 400;
    std::map<int, int> seen;
    std::set<int> heardWith13;
    for (int i = 0; i < kReactions; ++i) {
        const std::size_t mark = journal.size();
        Trigger(FaceAnim::kPropPlaced);
        const Lines sounds = SoundsSince(mark);
        ASSERT_EQ(sounds.size(), 1U);
        const int sound = ReactionSound(sounds[0]);
        const int shown = Expression();
        ++seen[shown];
        if (shown == 13) {
            EXPECT_TRUE(kAhhSounds.contains(sound) || kOoSounds.contains(sound)) << sound;
            heardWith13.insert(sound);
        } else {
            EXPECT_TRUE(shown == 11 || shown == 12) << shown;
            EXPECT_TRUE(kAhhSounds.contains(sound)) << shown << " with " << sound;
        }
        driver.Seconds(1.05);
        ASSERT_EQ(Expression(), 1);
    }
    EXPECT_EQ(seen.size(), 3U);
    EXPECT_NEAR(seen[13], kReactions / 2, kReactions / 8);
    EXPECT_NEAR(seen[11], kReactions / 4, kReactions / 8);
    EXPECT_EQ(heardWith13, (std::set<int>{19, 21, 25, 26, 27, 34}));
}

TEST_F(FaceTest, SaturnReactsWithItsOwnLookSilentlyAndRestsAtTwo) {
    VisitWithFace(7);
    const std::size_t mark = journal.size();
    PropPlaced();
    EXPECT_EQ(Expression(), 21);
    EXPECT_EQ(SoundsSince(mark), Lines{});
    driver.Seconds(0.95);
    EXPECT_EQ(Expression(), 21);
    driver.Seconds(0.1);
    EXPECT_EQ(Expression(), 2);
    EXPECT_EQ(SoundsSince(mark), Lines{});
}

TEST_F(FaceTest, SaturnsWinSmileLeavesItAtOne) {
    VisitWithFace(7);
    Trigger(FaceAnim::kAnagramSolved);
    EXPECT_EQ(Expression(), 12);
    driver.Seconds(1.95);
    EXPECT_EQ(Expression(), 12);
    driver.Seconds(0.1);
    EXPECT_EQ(Expression(), 1);
}

// The explorer has no face on show; were it shown, it would not react.
TEST_F(FaceTest, TheExplorersFaceIgnoresProps) {
    Visit(0);
    driver.Object("GOPlanet").SetActive(true);
    Face().SetActive(true);
    const int before = Expression();
    const std::size_t mark = journal.size();
    Trigger(FaceAnim::kPropPlaced);
    EXPECT_FALSE(Anim().coroutineAnim.IsRunning());
    driver.Seconds(1.2);
    EXPECT_EQ(Expression(), before);
    EXPECT_EQ(SoundsSince(mark), Lines{});
}

TEST_F(FaceTest, ASecondPropWithinASecondReplacesTheFirstAtOnce) {
    VisitWithFace(3);
    const std::size_t mark = journal.size();
    PropPlaced();
    driver.Seconds(0.6);
    PropPlaced();
    const int second = Expression();
    EXPECT_NE(second, 1);
    EXPECT_EQ(SoundsSince(mark).size(), 2U);
    driver.Seconds(0.6); // past the first one's second: its return to rest never comes
    EXPECT_EQ(Expression(), second);
    driver.Seconds(0.45); // a second after the second prop
    EXPECT_EQ(Expression(), 1);
    EXPECT_EQ(SoundsSince(mark).size(), 2U);
}

struct IgnoredCase {
    const char* name;
    EventPayload payload;
};

class IgnoredKinds : public FaceTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredKinds, AnyOtherKindIsIgnored) {
    VisitWithFace(2);
    const std::size_t mark = journal.size();
    EventManager::TriggerEvent("FaceAnimTrigger", GetParam().payload);
    EXPECT_EQ(Expression(), 1);
    EXPECT_TRUE(Anim().coroutineAnim.IsEmpty());
    driver.Seconds(2.5);
    EXPECT_EQ(Expression(), 1);
    EXPECT_EQ(SoundsSince(mark), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Game, IgnoredKinds,
                         ::testing::Values(IgnoredCase{"Zero", EventPayload::IntMap{{0, 0}}},
                                           IgnoredCase{"Three", EventPayload::IntMap{{0, 3}}},
                                           IgnoredCase{"Negative", EventPayload::IntMap{{0, -1}}},
                                           IgnoredCase{"FarAbove", EventPayload::IntMap{{0, 99}}},
                                           IgnoredCase{"NoKindKey", EventPayload::IntMap{{1, 1}}},
                                           IgnoredCase{"NoPayload", EventPayload{}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceTest, ATriggerWhileTheFaceIsHiddenReachesNothing) {
    Visit(2); // the puzzle: the face is not shown yet
    ASSERT_FALSE(Face().ActiveSelf());
    const std::size_t mark = journal.size();
    Trigger(FaceAnim::kPropPlaced);
    Trigger(FaceAnim::kAnagramSolved);
    EXPECT_EQ(Expression(), 1);
    EXPECT_TRUE(Anim().coroutineAnim.IsEmpty());
    EXPECT_EQ(SoundsSince(mark), Lines{});
}

// It subscribes on each activation and unsubscribes on each deactivation: never twice.
TEST_F(FaceTest, HidingAndShowingTheFaceAgainKeepsOneSubscription) {
    VisitWithFace(2);
    for (int i = 0; i < 3; ++i) {
        Face().SetActive(false);
        Face().SetActive(true);
    }
    const std::size_t mark = journal.size();
    Trigger(FaceAnim::kPropPlaced);
    EXPECT_EQ(SoundsSince(mark).size(), 1U);
    Face().SetActive(false);
    Trigger(FaceAnim::kPropPlaced);
    EXPECT_EQ(SoundsSince(mark).size(), 1U);
}

// --- the smile and its overlap with reactions ----------------------------------------------

TEST_F(FaceTest, TheWinSmileLastsTwoSecondsAndIsSilent) {
    VisitWithFace(5);
    const std::size_t mark = journal.size();
    AnagramSolved();
    EXPECT_EQ(Expression(), 12);
    driver.Seconds(1.95);
    EXPECT_EQ(Expression(), 12);
    driver.Seconds(0.1);
    EXPECT_EQ(Expression(), 1);
    // The smile is silent: only the celebration sounds.
    EXPECT_EQ(SoundsSince(mark), (Lines{"PlaySound 33 0.3"}));
}

// A prop during the smile shows its expression; its return to rest ends the smile early, and
// the smile's own return comes later all the same.
TEST_F(FaceTest, APropDuringTheSmileEndsItEarly) {
    VisitWithFace(2);
    Trigger(FaceAnim::kAnagramSolved);
    driver.Seconds(0.5);
    Trigger(FaceAnim::kPropPlaced);
    const int reaction = Expression();
    EXPECT_NE(reaction, 1);
    driver.Seconds(1.05); // 1.55 s: the reaction is over, and so is the smile
    EXPECT_EQ(Expression(), 1);
    driver.Seconds(0.5);
    EXPECT_EQ(Expression(), 1);
}

// The smile neither stops a running reaction nor is stopped by one: its return to rest comes
// two seconds after it started, in the middle of a later reaction.
TEST_F(FaceTest, TheSmileAndAReactionDoNotStopEachOther) {
    VisitWithFace(2);
    Trigger(FaceAnim::kPropPlaced);
    const engine::SequenceHandle reaction = Anim().coroutineAnim;
    Trigger(FaceAnim::kAnagramSolved);
    EXPECT_EQ(Expression(), 12);
    EXPECT_TRUE(reaction.IsRunning());
    driver.Seconds(1.05); // the reaction's return to rest, under the smile
    EXPECT_EQ(Expression(), 1);
    driver.Seconds(0.45); // 1.5 s: a new prop
    Trigger(FaceAnim::kPropPlaced);
    const int second = Expression();
    EXPECT_NE(second, 1);
    driver.Seconds(0.45); // 1.95 s
    EXPECT_EQ(Expression(), second);
    driver.Seconds(0.1); // 2.05 s: the smile's return to rest ends the reaction early
    EXPECT_EQ(Expression(), 1);
    EXPECT_TRUE(Anim().coroutineAnim.IsRunning());
}

// --- the face's parts ----------------------------------------------------------------------

// The pupils follow the pointer during any expression; closed eyes only hide them.
TEST_F(FaceTest, PupilsFollowThePointerOnTopOfEveryExpression) {
    VisitWithFace(2);
    driver.world.GetInput().SetPointerPosition(driver.world.ScreenSize());
    Trigger(FaceAnim::kAnagramSolved); // happy closed eyes
    driver.Frames(2);
    EXPECT_FALSE(PartShown("GOEyeL/GOPupilL"));
    EXPECT_FALSE(PartShown("GOEyeR/GOPupilR"));
    EXPECT_EQ(driver.Object("GOPlanet/GOFace/GOEyeL/GOPupilL").LocalPosition(),
              (engine::Vec3{27, 27, 0}));
    driver.Seconds(2.1);
    EXPECT_TRUE(PartShown("GOEyeL/GOPupilL"));
    EXPECT_TRUE(PartShown("GOEyeR/GOPupilR"));
    EXPECT_EQ(driver.Object("GOPlanet/GOFace/GOEyeR/GOPupilR").LocalPosition(),
              (engine::Vec3{27, 27, 0}));
}

TEST_F(FaceTest, TheRestingFaceBlinksEveryFewSeconds) {
    VisitWithFace(2);
    const auto eye = [&] {
        return driver.Object("GOPlanet/GOFace/GOEyeL")
            .GetComponent<engine::Image>()
            ->GetSprite()
            .name;
    };
    std::vector<double> shutAt;
    bool wasShut = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        driver.Frames(1);
        const bool shut = eye() == "Faces/eye_closed";
        if (shut && !wasShut) {
            shutAt.push_back(frame / 60.0);
            EXPECT_FALSE(PartShown("GOEyeL/GOPupilL"));
        }
        wasShut = shut;
    }
    ASSERT_GE(shutAt.size(), 2U);
    for (std::size_t i = 1; i < shutAt.size(); ++i) {
        EXPECT_NEAR(shutAt[i] - shutAt[i - 1], 3.6, 0.05);
    }
    EXPECT_EQ(eye(), wasShut ? "Faces/eye_closed" : "Faces/eye");
}

// --- without the settings store ---------------------------------------------------------------

// A face in a scene built without the store cannot know its body (Saturn in the file): it takes
// body 0's resting face, and one line says which service is missing.
TEST(FaceWithoutStore, RestsAsBodyZeroAndSaysOnceThatTheStoreIsMissing) {
    DataFolder data;
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = 7;
    data.Write(record);
    engine::LogCapture log;
    SceneDriver driver(data.Path());
    driver.world.RegisterScene("Bare", [](engine::World& w) {
        game::faces::AddBodyFace(w, w.CreateObject("GOPlanet"), 520);
    });
    driver.Start("Bare");
    driver.Frames(5);
    engine::SceneObject& face = driver.Object("GOPlanet/GOFace");
    EXPECT_EQ(face.GetComponent<FaceAnim>()->intNowPlanet, 0);
    EXPECT_EQ(face.GetComponent<engine::Animator>()->GetInteger(std::string(FaceRig::kParameter)),
              FaceAnim::kRest);
    EXPECT_EQ(log.Count(MissingStoreLine("GOFace")), 1);
}

} // namespace
