/*
 * Checks which object a pointer position hits, which hooks a press sends, when a button counts a
 * click, and how large the area for taps is. Most tests build squares that log their pointer
 * hooks, queue pointer actions and run a frame, since queued actions are handled when the world's
 * frame runs. The object found at the press receives the rest of that press, wherever the pointer
 * goes. The hit-testing and hook-order tests are driven by tables, so a new case there is a new
 * row.
 */
#include "tests/engine/ui/pointer_recorder.h"

#include "engine/draw/draw_on_top.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/ui/touch_target.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::PointerWorld;
using Log = std::vector<std::string>;

// Squares are 200 wide and centred on their position, so the back one covers 400 to 600 on both
// axes and the front one 500 to 700.
constexpr Vec2 kBack{500, 500};
constexpr Vec2 kInBoth{550, 550}; // inside the back square and the front one
constexpr Vec2 kFront{600, 600};

// What changes between the hit-testing cases: something done to the front square.
struct HitCase {
    const char* name;
    void (*change)(SceneObject& front, PointerWorld& w);
    const char* expected; // name of the hit object, "" for none
};

// Each row changes a scene in which the front square covers the back one at the tested point. The
// second FadeGroup argument decides whether the group takes input, and its alpha plays no part: a
// group at 0 still blocks. The rows with a parent show that the setting and the active state reach
// down to children.
const HitCase kHitCases[] = {
    {"front_most_wins", [](SceneObject&, PointerWorld&) {}, "Front"},
    {"fade_group_passing_input_through",
     [](SceneObject& front, PointerWorld&) { front.AddComponent<FadeGroup>(1.0f, false); }, "Back"},
    {"fade_group_on_parent_passing_input_through",
     [](SceneObject& front, PointerWorld&) {
         front.Parent()->AddComponent<FadeGroup>(1.0f, false);
     },
     "Back"},
    {"invisible_fade_group_still_blocking",
     [](SceneObject& front, PointerWorld&) { front.AddComponent<FadeGroup>(0.0f, true); }, "Front"},
    {"inactive_parent", [](SceneObject& front, PointerWorld&) { front.Parent()->SetActive(false); },
     "Back"},
    {"disabled_image",
     [](SceneObject& front, PointerWorld&) { front.GetComponent<Image>()->SetEnabled(false); },
     "Back"},
    {"raycast_off",
     [](SceneObject& front, PointerWorld&) {
         front.GetComponent<Image>()->SetRaycastTarget(false);
     },
     "Back"},
    {"both_gone",
     [](SceneObject& front, PointerWorld& w) {
         front.Parent()->SetActive(false);
         w.world.FindPath("Back")->SetActive(false);
     },
     ""},
    {"back_raised_over_it",
     [](SceneObject&, PointerWorld& w) { SetDrawnOnTop(*w.world.FindPath("Back"), true); }, "Back"},
    {"raised_and_lowered_again",
     [](SceneObject& front, PointerWorld&) {
         SetDrawnOnTop(front, true);
         // Lowering must bring back the order from before the raise.
         SetDrawnOnTop(front, false);
     },
     "Front"},
    {"scaled_down_out_of_reach",
     [](SceneObject& front, PointerWorld&) {
         // The front square shrinks to 20 pixels, 590 to 610, which no longer holds 550.
         front.SetLocalScale({0.1f, 0.1f, 1});
     },
     "Back"},
};

class HitTestTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTestTest, FindsTheFrontMostObjectThatTakesThePointer) {
    PointerWorld w;
    w.Square("Back", kBack);
    // Created after the back square, so what lies under it is drawn later and therefore in front.
    SceneObject& panel = w.world.CreateObject("Panel");
    SceneObject& front = w.Square("Front", kFront, &panel);
    GetParam().change(front, w);
    SceneObject* hit = HitTest(w.world, kInBoth);
    EXPECT_EQ(hit ? hit->Name() : "", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestTest, testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerTargetTest, APictureInsideAPieceSendsThePressToThePiece) {
    PointerWorld w;
    SceneObject& piece = w.world.CreateObject("Piece");
    piece.SetLocalPosition({300, 300, 0});
    piece.AddComponent<testing_support::PointerRecorder>(w.log);
    SceneObject& picture = piece.CreateChild("Picture");
    ImageDef def;
    def.size = {100, 100};
    picture.AddComponent<Image>(def);
    // The point is inside the picture, which has no pointer hooks, so the press climbs to the
    // nearest parent that has them. The piece draws nothing and could not be hit by itself.
    w.Frame({{PointerAction::Down, {310, 310}}});
    EXPECT_EQ(w.log, (Log{"Piece down"}));
}

TEST(PointerTargetTest, AButtonWithOnlyALabelTakesThePointer) {
    PointerWorld w;
    SceneObject& o = w.world.CreateObject("Label");
    o.SetLocalPosition({300, 300, 0});
    o.AddComponent<TextLabel>();
    int clicks = 0;
    o.AddComponent<Button>([&clicks] { ++clicks; });
    w.Frame({{PointerAction::Down, {300, 300}}});
    w.Frame({{PointerAction::Up, {300, 300}}});
    EXPECT_EQ(clicks, 1);
}

struct SequenceCase {
    const char* name;
    // One inner list per frame; the happenings inside it are queued together and handled in order
    // within that frame.
    std::vector<std::vector<PointerHappening>> frames;
    Log expected;
};

// A move of 5 pixels still gives a click and one of 20 starts a drag, so the threshold lies
// between them. The move that crosses it sends both begin and move. On release, up comes before
// end, and a drag never clicks. An up over another object goes to the pressed one, without a
// click.
const SequenceCase kSequences[] = {
    {"click",
     {{{PointerAction::Down, kBack}}, {{PointerAction::Up, kBack}}},
     {"Back down", "Back up", "Back click"}},
    {"small_wobble_is_still_a_click",
     {{{PointerAction::Down, kBack}},
      {{PointerAction::Move, kBack + Vec2{5, 0}}},
      {{PointerAction::Up, kBack + Vec2{5, 0}}}},
     {"Back down", "Back up", "Back click"}},
    {"drag",
     {{{PointerAction::Down, kBack}},
      {{PointerAction::Move, kBack + Vec2{20, 0}}},
      {{PointerAction::Move, kBack + Vec2{40, 0}}},
      {{PointerAction::Up, kBack + Vec2{40, 0}}}},
     {"Back down", "Back begin", "Back move", "Back move", "Back up", "Back end"}},
    {"up_elsewhere_ends_the_drag_without_a_click",
     {{{PointerAction::Down, kBack}},
      {{PointerAction::Move, {1500, 100}}},
      {{PointerAction::Up, {1500, 100}}}},
     {"Back down", "Back begin", "Back move", "Back up", "Back end"}},
    {"up_on_another_object_is_no_click",
     {{{PointerAction::Down, kBack}, {PointerAction::Up, {1200, 500}}}},
     {"Back down", "Back up"}},
    {"press_on_nothing_sends_nothing",
     {{{PointerAction::Down, {1500, 100}},
       {PointerAction::Move, kBack},
       {PointerAction::Up, kBack}}},
     {}},
};

class PointerSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(PointerSequenceTest, SendsTheHooksInOrder) {
    PointerWorld w;
    w.Square("Back", kBack);
    // Covers x from 1100 to 1300, so (1500, 100) lies on neither square.
    w.Square("Other", {1200, 500});
    for (const auto& frame : GetParam().frames) {
        for (const auto& h : frame) {
            w.pointer.Queue(h.action, h.position);
        }
        w.world.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(w.log, GetParam().expected);
    // Each case ends with an up, so the pointer must read as released, even after a press on
    // nothing.
    EXPECT_FALSE(w.world.GetInput().PointerHeld());
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerSequenceTest, testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonTest, ClicksOnlyWhileEnabled) {
    PointerWorld w;
    SceneObject& o = w.Square("Button", kBack);
    int clicks = 0;
    auto& button = o.AddComponent<Button>([&clicks] { ++clicks; });
    auto tap = [&w] {
        w.Frame({{PointerAction::Down, kBack}});
        w.Frame({{PointerAction::Up, kBack}});
    };
    tap();
    button.SetEnabled(false);
    tap();
    // Only the first tap counts; the second came while the button was disabled.
    EXPECT_EQ(clicks, 1);
    // A disabled button still hides what is behind it.
    EXPECT_EQ(HitTest(w.world, kBack), &o);
}

// A button that follows its press clicks at the release of a still finger even when its object
// has moved from under it; a drag still cancels, and a plain button needs the finger over it.
TEST(ButtonTest, AButtonThatFollowsItsPressClicksAfterMovingFromUnderTheFinger) {
    struct Case {
        bool follows;
        bool drag;
        int clicks;
    };
    // Only a button that follows its press and sees no drag clicks here.
    for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        PointerWorld w;
        SceneObject& o = w.Square("Moving", kBack);
        int clicks = 0;
        o.AddComponent<Button>([&clicks] { ++clicks; }).SetFollowsPress(c.follows);
        w.Frame({{PointerAction::Down, kBack}});
        // The square now covers x from 800 to 1000, so the finger at 500 is no longer over it at
        // release.
        o.SetLocalPosition({kBack.x + 400, kBack.y, 0});
        // 60 pixels is past the drag threshold, so this release ends a drag.
        const Vec2 release = c.drag ? kBack + Vec2{0, 60} : kBack;
        w.Frame({{PointerAction::Move, release}, {PointerAction::Up, release}});
        EXPECT_EQ(clicks, c.clicks) << c.follows << c.drag;
    }
}

TEST(ButtonTest, PressedObjectDestroyedMidPressIsForgotten) {
    PointerWorld w;
    SceneObject& o = w.Square("Back", kBack);
    w.Frame({{PointerAction::Down, kBack}});
    o.Destroy();
    // An empty frame lets the destruction take effect before the next pointer actions arrive. The
    // later move and up must then reach nobody.
    w.Frame({});
    w.Frame({{PointerAction::Move, {900, 900}}, {PointerAction::Up, {900, 900}}});
    EXPECT_EQ(w.log, (Log{"Back down"}));
}

// --- touch targets ---------------------------------------------------------------------------

TEST(TouchTargetTest, MillimetresPerCanvasPixelOnTheSmallestScreens) {
    // 7 inches at 19.5:9 is 74.4 mm high, which the canvas' 1080 rows fill; 10 inches at 4:3 is
    // 203.2 mm wide, which its 1920 columns fill.
    EXPECT_NEAR(MillimetresPerCanvasPixel({1920, 1080}, kTouchScreens[0]), 74.45f / 1080, 1e-4);
    // 4:3 is narrower than the 16:9 canvas, so here the width sets the scale: about 0.106 mm for
    // each pixel.
    EXPECT_NEAR(MillimetresPerCanvasPixel({1920, 1080}, kTouchScreens[1]), 203.2f / 1920, 1e-4);
}

// A small picture keeps its size while a hit area beside it takes taps around it.
TEST(TouchTargetTest, AHitAreaWidensWhereASmallPictureIsTapped) {
    PointerWorld w;
    SceneObject& o = w.world.CreateObject("Small");
    o.SetLocalPosition({500, 500, 0});
    ImageDef def;
    def.size = {60, 60};
    o.AddComponent<Image>(def);
    int clicks = 0;
    o.AddComponent<Button>([&clicks] { ++clicks; });
    EXPECT_EQ(TapArea(o).width, 60);
    o.AddComponent<HitArea>(Vec2{160, 160});
    const Rect area = TapArea(o);
    EXPECT_EQ(area.width, 160);
    // The left edge: the area is centred on the object, so 500 - 160 / 2 = 420.
    EXPECT_EQ(area.x, 420);
    // Outside the picture, which spans 470 to 530, but inside the hit area, which spans 420 to 580
    // on both axes.
    w.Frame({{PointerAction::Down, {570, 430}}});
    w.Frame({{PointerAction::Up, {570, 430}}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(DrawnCentre(o), (Vec2{500, 500})) << "scripts still tap the picture";
}

TEST(TouchTargetTest, AnObjectThatTakesNoTapsHasNoTapArea) {
    PointerWorld w;
    SceneObject& o = w.world.CreateObject("Picture");
    ImageDef def;
    def.raycastTarget = false;
    o.AddComponent<Image>(def);
    EXPECT_EQ(TapArea(o).width, 0);
    EXPECT_EQ(HitTest(w.world, {0, 0}), nullptr);
}

} // namespace
} // namespace engine
