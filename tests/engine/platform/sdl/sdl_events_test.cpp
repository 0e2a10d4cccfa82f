/*
 * Feeds hand-made SDL events to an EventTranslator and checks what the scene makes of them. Feed
 * translates a batch of events and then runs one frame, so the events of one call arrive together;
 * the log and the input state are read after that frame. The helpers turn canvas pixels, whose y
 * grows upwards, into what SDL sends: window points for the mouse and fractions of the window for
 * touches. The last tests call Translate themselves, for the WindowAction it returns and for keys
 * held over several frames.
 */
#include "engine/platform/sdl/sdl_events.h"
#include "engine/scene/input.h"
#include "engine/ui/pointer_input.h"
#include "tests/engine/ui/pointer_recorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using testing_support::PointerWorld;
using Log = std::vector<std::string>;

// A 4:3 window of 1024 x 768 points on a screen of twice the density.
constexpr Vec2 kWindow{1024, 768};
// The width decides the scale, 2048 / 1920, so the canvas is 1152 output pixels high and leaves
// 192 above and below it, which is 96 window points.
const CanvasView kView = CanvasView::Fit({1920, 1080}, {2048, 1536});

// SDL counts mouse positions in window points from the top left corner. `which` tells a real mouse
// from SDL_TOUCH_MOUSEID, the id of the mouse events SDL makes out of touches.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Touch positions are fractions of the window from its top left corner, whatever its size. The id
// is SDL's own and may be any number; objects and input are asked by the small pointer numbers the
// translator gives out instead.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlEventsTest : public testing::Test {
protected:
    // All events of one call are translated before the single frame runs, so a press and a move
    // meant for different frames need different calls. An empty list lets 1/60 second pass with
    // nothing new.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) {
            translator.Translate(e, kView, kWindow, w.pointer, w.world.GetInput());
        }
        w.world.Frame(1.0f / 60.0f);
    }
    PointerWorld w;
    EventTranslator translator;
};

TEST_F(SdlEventsTest, ATouchIsOneTapEvenWithItsEmulatedMouse) {
    w.Square("Middle", {960, 540});
    // Both events mean the same place: the middle of the window is point (512, 384) and canvas
    // pixel (960, 540). The mouse copy of the touch must add nothing to the log.
    Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 512, 384)});
    Feed({Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 512, 384)});
    EXPECT_EQ(w.log, (std::vector<std::string>{"Middle down", "Middle up", "Middle click"}));
}

TEST_F(SdlEventsTest, MousePositionsInWindowPointsBecomeCanvasPixels) {
    // The canvas fills the width; bands of 96 points above and below it.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 256, 96 + 144)});
    const Vec2 p = w.world.GetInput().PointerPosition();
    EXPECT_NEAR(p.x, 480, 0.5);
    EXPECT_NEAR(p.y, 810, 0.5);
    EXPECT_TRUE(w.world.GetInput().PointerHeld());
}

// --- every finger its own pointer ----------------------------------------------------------------

// The window is 4:3 and the canvas 16:9: a touch at (fx, fy) of the window lands on canvas pixel
// (1920 fx, 1080 - (1440 fy - 180)); these give the fractions of a canvas pixel.
constexpr float TouchX(float canvasX) {
    return canvasX / 1920;
}
// The formula above solved for fy: TouchY(540) = 720 / 1440 = 0.5, the middle of the window, and
// TouchY(0) = 0.875, where the lower band begins.
constexpr float TouchY(float canvasY) {
    return (180 + 1080 - canvasY) / 1440;
}

SDL_Event FingerAt(Uint32 type, SDL_FingerID id, Vec2 canvas) {
    return Finger(type, id, TouchX(canvas.x), TouchY(canvas.y));
}

// Drags its object with the finger that pressed it, as the game's pieces and tiles do: it reads
// that pointer's position, not the event's.
class Follower : public Component {
public:
    // The object takes the pointer's position as its own, with no grab offset, so a test can
    // compare it directly with where the finger went.
    void OnDragMove(const PointerEvent& event) override {
        const Vec2 at = GetWorld().GetInput().PointerPosition(event.pointer);
        Object().SetWorldPosition({at.x, at.y, 0});
    }
};

class FingersTest : public SdlEventsTest {
protected:
    SceneObject& Piece(const std::string& name, Vec2 at) {
        SceneObject& o = w.Square(name, at);
        o.AddComponent<Follower>();
        return o;
    }
    // Fingers that are down stay down meanwhile, which is how a touch comes to rest.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Feed({});
        }
    }
};

constexpr Vec2 kA{600, 540};
constexpr Vec2 kB{1300, 540};

TEST_F(FingersTest, TwoFingersDragTwoObjectsAtOnceEachFollowingItsOwn) {
    SceneObject& a = Piece("A", kA);
    SceneObject& b = Piece("B", kB);
    // Ids 11 and 22 become pointers 1 and 2, in the order the fingers land. The checks on Pressed
    // below rely on this.
    Feed({FingerAt(SDL_FINGERDOWN, 11, kA), FingerAt(SDL_FINGERDOWN, 22, kB)});
    for (int step = 1; step <= 10; ++step) {
        const auto k = static_cast<float>(step);
        // Both moves fall in the same frame and go opposite ways, so a mix-up of the pointers
        // would show in both objects. Step 10 puts A at (600 - 200, 540 + 300) = (400, 840) and B
        // at (1500, 240).
        Feed({FingerAt(SDL_FINGERMOTION, 11, kA + Vec2{-20 * k, 30 * k}),
              FingerAt(SDL_FINGERMOTION, 22, kB + Vec2{20 * k, -30 * k})});
    }
    EXPECT_NEAR(a.WorldPosition().x, 400, 1);
    EXPECT_NEAR(a.WorldPosition().y, 840, 1);
    EXPECT_NEAR(b.WorldPosition().x, 1500, 1);
    EXPECT_NEAR(b.WorldPosition().y, 240, 1);
    Feed({FingerAt(SDL_FINGERUP, 22, kB + Vec2{200, -300})});
    EXPECT_EQ(w.pointer.Pressed(2), nullptr);
    EXPECT_EQ(w.pointer.Pressed(1), &a) << "lifting one finger leaves the other's drag alone";
    Feed({FingerAt(SDL_FINGERUP, 11, kA + Vec2{-200, 300})});
    // Each drag ends once, with its own finger, although the two lifts come in different frames.
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "A end"), 1);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "B end"), 1);
    EXPECT_FALSE(w.world.GetInput().PointerHeld());
}

TEST_F(FingersTest, ASecondFingerOnAHeldObjectNeitherTakesMovesNorTapsIt) {
    SceneObject& a = Piece("A", kA);
    Feed({FingerAt(SDL_FINGERDOWN, 1, kA)});
    Feed({FingerAt(SDL_FINGERMOTION, 1, kA + Vec2{40, 0})});
    // The second finger taps the held object, then presses it again and drags away.
    Feed({FingerAt(SDL_FINGERDOWN, 2, kA + Vec2{40, 0})});
    Feed({FingerAt(SDL_FINGERUP, 2, kA + Vec2{40, 0})});
    Feed({FingerAt(SDL_FINGERDOWN, 2, kA + Vec2{40, 0})});
    Feed({FingerAt(SDL_FINGERMOTION, 2, {1700, 900})});
    Feed({FingerAt(SDL_FINGERUP, 2, {1700, 900})});
    // The second finger's five events leave no entry: the log holds only the first finger's press
    // and its one move, and A stays at 600 + 40.
    EXPECT_EQ(w.log, (Log{"A down", "A begin", "A move"}));
    EXPECT_EQ(w.pointer.Pressed(1), &a);
    EXPECT_NEAR(a.WorldPosition().x, kA.x + 40, 1);
    Feed({FingerAt(SDL_FINGERMOTION, 1, kA + Vec2{80, 0})});
    EXPECT_NEAR(a.WorldPosition().x, kA.x + 80, 1) << "the first finger still drags it";
}

TEST_F(FingersTest, ASecondFingerPressesAButtonTheFirstHoldsNoTap) {
    SceneObject& button = w.Square("Button", kA);
    int clicks = 0;
    button.AddComponent<Button>([&clicks] { ++clicks; });
    Feed({FingerAt(SDL_FINGERDOWN, 1, kA)});
    Feed({FingerAt(SDL_FINGERDOWN, 2, kA)});
    Feed({FingerAt(SDL_FINGERUP, 2, kA)});
    // The button still belongs to pointer 1, so another finger's press and lift on it count for
    // nothing.
    EXPECT_EQ(clicks, 0);
    Feed({FingerAt(SDL_FINGERUP, 1, kA)});
    EXPECT_EQ(clicks, 1) << "the finger that pressed it taps it";
}

TEST_F(FingersTest, ACancelledTouchReleasesAtItsLastPlaceWithoutATap) {
    SceneObject& a = Piece("A", kA);
    SceneObject& button = w.Square("Button", kB);
    int clicks = 0;
    button.AddComponent<Button>([&clicks] { ++clicks; });
    Feed({FingerAt(SDL_FINGERDOWN, 1, kA), FingerAt(SDL_FINGERDOWN, 2, kB)});
    Feed({FingerAt(SDL_FINGERMOTION, 1, kA + Vec2{100, 50})});
    // This event names no finger, yet it has to release both held pointers.
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed({focusLost});
    // A was being dragged, so it hears both up and end; the button was only pressed and hears up.
    // An ordinary lift would have added a click for the button.
    EXPECT_EQ(w.log,
              (Log{"A down", "Button down", "A begin", "A move", "A up", "A end", "Button up"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(a.WorldPosition().x, kA.x + 100, 1);
    EXPECT_NEAR(w.world.GetInput().PointerPosition(1).x, kA.x + 100, 1);
    EXPECT_FALSE(w.world.GetInput().PointerHeld());
    // The system gives the fingers back later: their moves and lifts go nowhere.
    w.log.clear();
    Feed({FingerAt(SDL_FINGERMOTION, 1, {1700, 900}), FingerAt(SDL_FINGERUP, 1, {1700, 900}),
          FingerAt(SDL_FINGERUP, 2, kB)});
    EXPECT_EQ(w.log, Log{});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(a.WorldPosition().x, kA.x + 100, 1);
}

TEST_F(FingersTest, TheEyesFollowTheFingerThatMovedLast) {
    Feed({FingerAt(SDL_FINGERDOWN, 1, {500, 500}), FingerAt(SDL_FINGERDOWN, 2, {1400, 300})});
    // Without an argument, PointerPosition reads the pointer that moved last. With one it reads
    // that pointer alone: finger 1 is still at 520 after finger 2 has gone to 1380.
    Feed({FingerAt(SDL_FINGERMOTION, 1, {520, 500})});
    EXPECT_NEAR(w.world.GetInput().PointerPosition().x, 520, 1);
    Feed({FingerAt(SDL_FINGERMOTION, 2, {1380, 300})});
    EXPECT_NEAR(w.world.GetInput().PointerPosition().x, 1380, 1);
    EXPECT_NEAR(w.world.GetInput().PointerPosition(1).x, 520, 1);
}

TEST_F(FingersTest, AnEleventhFingerIsIgnoredUntilAFingerLifts) {
    // Takes every finger place before A exists, so these presses cannot put anything into the log.
    for (int finger = 0; finger < kMostFingers; ++finger) {
        Feed({FingerAt(SDL_FINGERDOWN, 100 + finger, {200.0F + 100 * finger, 800})});
    }
    Piece("A", kA);
    // While all places are taken, both the down and the up of finger 999 must pass unnoticed.
    // Lifting finger 100 frees a place, and a new down of 999 then takes it.
    Feed({FingerAt(SDL_FINGERDOWN, 999, kA)});
    Feed({FingerAt(SDL_FINGERUP, 999, kA)});
    EXPECT_EQ(w.log, Log{});
    Feed({FingerAt(SDL_FINGERUP, 100, {200, 800})});
    Feed({FingerAt(SDL_FINGERDOWN, 999, kA)});
    EXPECT_EQ(w.log, Log{"A down"});
}

TEST_F(FingersTest, AMouseAndAFingerHoldTwoObjects) {
    SceneObject& a = Piece("A", kA);
    Piece("B", kB);
    // The mouse wants window points: 600 / 1920 * 1024 = 320 and 0.5 * 768 = 384. It has a pointer
    // of its own, so the finger still gets number 1.
    Feed({FingerAt(SDL_FINGERDOWN, 1, kB),
          MouseButton(SDL_MOUSEBUTTONDOWN, 0, static_cast<int>(kA.x / 1920 * 1024),
                      static_cast<int>(TouchY(kA.y) * 768))});
    EXPECT_EQ(w.pointer.Pressed(kMousePointer), &a);
    EXPECT_EQ(w.pointer.Pressed(1)->Name(), "B");
}

// --- palms and thumbs ------------------------------------------------------------------------

// A finger that lands at `at` on an object there and then does `then`.
struct PalmCase {
    const char* name;
    Vec2 at;
    int stillFrames; // frames it rests before it moves or lifts
    Vec2 moveBy;     // then it moves by this (none: {0, 0})
    bool lifts;      // then it lifts
    Log expected;    // what the object under it hears, repeats written once
};

// std::unique merges only equal neighbours, so ten moves in a row become one and the order of
// different entries stays. The expected logs then do not depend on the number of steps.
Log WithoutRepeats(Log log) {
    log.erase(std::unique(log.begin(), log.end()), log.end());
    return log;
}

constexpr Vec2 kOnTheLeftEdge{40, 540};
// Two frames more than the resting time, so that cutting the product down to whole frames cannot
// leave a finger short of it.
constexpr int kRestingFrames = static_cast<int>(PointerInput::kRestingSeconds * 60) + 2;

// A press on the edge is held back at first: the resting thumb leaves an empty log although it
// landed on the object and later moved 300 pixels. The wobble covers about 14 pixels in all, too
// little to count as a drag. The last case rests just as long, but at x = 300, and its down is
// heard.
const PalmCase kPalmCases[] = {
    {"resting_thumb_on_the_edge_holds_nothing", kOnTheLeftEdge, kRestingFrames, {300, 0}, true, {}},
    {"quick_tap_on_the_edge_taps",
     kOnTheLeftEdge,
     10,
     {},
     true,
     {"Edge down", "Edge up", "Edge click"}},
    {"slow_tap_on_the_edge_still_taps",
     kOnTheLeftEdge,
     30,
     {},
     true,
     {"Edge down", "Edge up", "Edge click"}},
    {"drag_from_the_edge_drags",
     kOnTheLeftEdge,
     10,
     {300, 0},
     true,
     {"Edge down", "Edge begin", "Edge move", "Edge up", "Edge end"}},
    {"wobble_of_a_resting_thumb_is_still_resting",
     kOnTheLeftEdge,
     kRestingFrames / 2,
     {10, 10},
     false,
     {}},
    {"rest_inside_the_canvas_holds", {300, 540}, kRestingFrames, {}, false, {"Edge down"}},
};

// FingersTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PalmTest : public FingersTest, public testing::WithParamInterface<PalmCase> {};

TEST_P(PalmTest, AFingerOnTheCanvasEdgeHoldsOnlyOnceItMovesOrLiftsSoon) {
    const PalmCase& c = GetParam();
    // The object is placed 60 pixels to the right of the touch and still lies under it: a touch at
    // 40 meets an object at 100.
    SceneObject& edge = w.Square("Edge", {c.at.x + 60, c.at.y});
    edge.AddComponent<Follower>();
    int clicks = 0;
    edge.AddComponent<Button>([&clicks] { ++clicks; });
    Feed({FingerAt(SDL_FINGERDOWN, 5, c.at)});
    Frames(c.stillFrames);
    Vec2 now = c.at;
    if (c.moveBy != Vec2{}) {
        for (int step = 1; step <= 10; ++step) {
            // Ten even steps, one frame each: a move of 300 goes 30 pixels a frame. `now` ends at
            // the last place, where the finger also lifts.
            now = c.at + c.moveBy * (static_cast<float>(step) / 10);
            Feed({FingerAt(SDL_FINGERMOTION, 5, now)});
        }
    }
    if (c.lifts) {
        Feed({FingerAt(SDL_FINGERUP, 5, now)});
    }
    EXPECT_EQ(WithoutRepeats(w.log), c.expected);
}

// The case's name becomes part of the test's name, so names must be unique and have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PalmTest, testing::ValuesIn(kPalmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FingersTest, AThumbRestingOnAnObjectAtTheEdgeLeavesItToAnotherFinger) {
    SceneObject& a = Piece("A", {100, 540});
    // The thumb lands on A and rests past the limit, after which pointer 1 must not keep A from
    // the finger that comes down at 150. A single move to 700 then begins the drag and brings A
    // along.
    Feed({FingerAt(SDL_FINGERDOWN, 1, {40, 540})});
    Frames(kRestingFrames);
    Feed({FingerAt(SDL_FINGERDOWN, 2, {150, 540})});
    Feed({FingerAt(SDL_FINGERMOTION, 2, {700, 540})});
    EXPECT_EQ(w.pointer.Pressed(2), &a);
    EXPECT_NEAR(a.WorldPosition().x, 700, 1);
}

TEST_F(FingersTest, ATouchLandingInTheBandsOutsideTheCanvasHoldsNothing) {
    // The band below the canvas, under an object on its bottom edge.
    Piece("A", {960, 60});
    // 0.99 of the window is 1440 * 0.99 - 180 = 1245.6 pixels from the canvas top, about 166 below
    // its bottom. The finger then slides up from y = 110 to 560; having begun outside, it must
    // pick up nothing on the way.
    Feed({Finger(SDL_FINGERDOWN, 3, 0.5F, 0.99F)});
    for (int step = 1; step <= 10; ++step) {
        Feed({FingerAt(SDL_FINGERMOTION, 3, {960, 60.0F + 50 * step})});
    }
    Feed({FingerAt(SDL_FINGERUP, 3, {960, 560})});
    EXPECT_EQ(w.log, Log{});
}

TEST_F(FingersTest, AFingerDraggedBeyondTheCanvasClampsToItsEdge) {
    SceneObject& a = Piece("A", kA);
    Feed({FingerAt(SDL_FINGERDOWN, 1, kA)});
    // Unclamped, y would be 1080 - 1245.6 = -165.6. Clamping gives exactly 0, so the check on y
    // needs no tolerance.
    Feed({Finger(SDL_FINGERMOTION, 1, 0.5F, 0.99F)});
    EXPECT_NEAR(a.WorldPosition().x, 960, 0.5);
    EXPECT_EQ(a.WorldPosition().y, 0);
}

// --- out of sight ----------------------------------------------------------------------------

struct WindowCase {
    Uint32 type;
    // Has a meaning only when the type is SDL_WINDOWEVENT; the rows for app events leave it 0.
    Uint8 windowEvent;
    WindowAction expected;
};

TEST(WindowEventTest, HidingAndShowingTheWindowAskToPauseAndGoOn) {
    // Losing the focus comes back as OutputChanged, not Hidden, so by itself it does not ask for a
    // pause.
    const WindowCase kCases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, WindowAction::Hidden},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, WindowAction::Hidden},
        {SDL_APP_WILLENTERBACKGROUND, 0, WindowAction::Hidden},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, WindowAction::Shown},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, WindowAction::Shown},
        {SDL_APP_DIDENTERFOREGROUND, 0, WindowAction::Shown},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, WindowAction::OutputChanged},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WindowAction::OutputChanged},
    };
    PointerWorld w;
    EventTranslator translator;
    for (const WindowCase& c : kCases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        // The message widens the Uint8 to int, as it would otherwise print as a character.
        EXPECT_EQ(translator.Translate(e, kView, kWindow, w.pointer, w.world.GetInput()),
                  c.expected)
            << c.type << "/" << int{c.windowEvent};
    }
}

struct KeyCase {
    SDL_Scancode scancode;
    const char* name;
};

TEST(KeyNameTest, NamesTheKeysTheGameReads) {
    constexpr KeyCase kKeys[] = {{SDL_SCANCODE_ESCAPE, "back"}, {SDL_SCANCODE_AC_BACK, "back"},
                                 {SDL_SCANCODE_A, "a"},         {SDL_SCANCODE_Z, "z"},
                                 {SDL_SCANCODE_1, "1"},         {SDL_SCANCODE_0, "0"},
                                 {SDL_SCANCODE_F11, "f11"},     {SDL_SCANCODE_SPACE, "space"}};
    for (const KeyCase& key : kKeys) {
        // A key without a name gives an empty optional; "?" matches no expected name, so the check
        // then fails with a readable message.
        EXPECT_EQ(KeyName(key.scancode).value_or("?"), key.name);
    }
    EXPECT_FALSE(KeyName(SDL_SCANCODE_F3));
}

// Scripts may press only the keys a back end sends, and a back end sends only keys scripts may
// press: the two lists cannot drift apart.
TEST(KeyNameTest, EveryNameTheBackEndSendsIsAKeyScriptsMayPress) {
    int named = 0;
    // Going through every scancode makes a key added to KeyName but not to IsKeyName fail here.
    // The count of 41 also catches a key that was lost.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (const auto name = KeyName(scancode)) {
            ++named;
            EXPECT_TRUE(IsKeyName(*name)) << *name;
        }
    }
    EXPECT_EQ(named, 26 + 10 + 5) << "letters, digits, and back twice, space, return, f11";
    // The Escape key goes by "back", and names are matched in lower case only.
    EXPECT_FALSE(IsKeyName("escape"));
    EXPECT_FALSE(IsKeyName("A"));
    EXPECT_FALSE(IsKeyName(""));
}

TEST(KeyEventTest, BackWentDownInOneFrameAndIsHeldUntilReleased) {
    PointerWorld w;
    EventTranslator translator;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    translator.Translate(down, kView, kWindow, w.pointer, w.world.GetInput());
    w.world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(w.world.GetInput().KeyWentDown("back"));
    // A frame without events ends KeyWentDown but not KeyHeld, which lasts until the key-up event.
    w.world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(w.world.GetInput().KeyWentDown("back"));
    EXPECT_TRUE(w.world.GetInput().KeyHeld("back"));
    translator.Translate(up, kView, kWindow, w.pointer, w.world.GetInput());
    w.world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(w.world.GetInput().KeyHeld("back"));
}

} // namespace
} // namespace engine
