#include "engine/platform/sdl/sdl_events.h"
#include "engine/scene/input.h"
#include "engine/ui/pointer_input.h"
#include "tests/engine/ui/pointer_recorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::PointerWorld;

// A 4:3 window of 1024 x 768 points on a screen of twice the density.
constexpr Vec2 kWindow{1024, 768};
const CanvasView kView = CanvasView::Fit({1920, 1080}, {2048, 1536});

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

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
    Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 512, 384)});
    Feed({Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 512, 384)});
    EXPECT_EQ(w.log, (std::vector<std::string>{"Middle down", "Middle up", "Middle click"}));
}

TEST_F(SdlEventsTest, ASecondFingerDoesNotMoveThePointer) {
    Feed({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f)});
    EXPECT_NEAR(w.world.GetInput().PointerPosition().x, 480, 0.5);
}

TEST_F(SdlEventsTest, MousePositionsInWindowPointsBecomeCanvasPixels) {
    // The canvas fills the width; bands of 96 points above and below it.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 256, 96 + 144)});
    const Vec2 p = w.world.GetInput().PointerPosition();
    EXPECT_NEAR(p.x, 480, 0.5);
    EXPECT_NEAR(p.y, 810, 0.5);
    EXPECT_TRUE(w.world.GetInput().PointerHeld());
}

TEST_F(SdlEventsTest, ATouchInTheBandBelowTheCanvasClampsToItsEdge) {
    Feed({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.99f)});
    const Vec2 p = w.world.GetInput().PointerPosition();
    EXPECT_NEAR(p.x, 960, 0.01);
    EXPECT_EQ(p.y, 0);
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
        EXPECT_EQ(KeyName(key.scancode).value_or("?"), key.name);
    }
    EXPECT_FALSE(KeyName(SDL_SCANCODE_F3));
}

// Scripts may press only the keys a back end sends, and a back end sends only keys scripts may
// press: the two lists cannot drift apart.
TEST(KeyNameTest, EveryNameTheBackEndSendsIsAKeyScriptsMayPress) {
    int named = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (const auto name = KeyName(scancode)) {
            ++named;
            EXPECT_TRUE(IsKeyName(*name)) << *name;
        }
    }
    EXPECT_EQ(named, 26 + 10 + 5) << "letters, digits, and back twice, space, return, f11";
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
    w.world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(w.world.GetInput().KeyWentDown("back"));
    EXPECT_TRUE(w.world.GetInput().KeyHeld("back"));
    translator.Translate(up, kView, kWindow, w.pointer, w.world.GetInput());
    w.world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(w.world.GetInput().KeyHeld("back"));
}

} // namespace
} // namespace engine
