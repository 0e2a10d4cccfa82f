/*
 * Turns each SDL event into queued key or pointer input, and answers with the one WindowAction the
 * window loop has to carry out itself. Translate picks the path by event type: keys and mouse go
 * through helpers that keep no state, while fingers go through the slots in m_fingers. A press
 * claims a slot, later moves look it up, and a lift or CancelPointers frees it. Events must
 * therefore reach the same translator in the order they came, or a move or lift finds no pointer.
 */
#include "engine/platform/sdl/sdl_events.h"

#include "engine/scene/input.h"
#include "engine/ui/pointer_input.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace engine {
namespace {

struct NamedKey {
    SDL_Scancode scancode;
    const char* name;
};
// Escape and Android's back button share one name, so the game handles a single "back" key.
constexpr std::array<NamedKey, 5> kNamedKeys{{
    {SDL_SCANCODE_ESCAPE, "back"},
    {SDL_SCANCODE_AC_BACK, "back"},
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_RETURN, "return"},
    {SDL_SCANCODE_F11, "f11"},
}};

// Auto-repeat is dropped, so a held key queues one down and one up. F11 is queued like other keys
// and also toggles fullscreen, on the press only.
WindowAction Key(const SDL_KeyboardEvent& key, Input& input) {
    const auto name = KeyName(key.keysym.scancode);
    if (!name || key.repeat) {
        return WindowAction::None;
    }
    if (key.type == SDL_KEYDOWN) {
        input.QueueKeyDown(*name);
        return *name == "f11" ? WindowAction::ToggleFullscreen : WindowAction::None;
    }
    input.QueueKeyUp(*name);
    return WindowAction::None;
}

WindowAction Mouse(const SDL_Event& event, const CanvasView& view, Vec2 windowSize,
                   PointerInput& pointer) {
    // Button and motion events are different members of the SDL_Event union, so `which` and the
    // position must be read from the one that matches the type.
    const bool button = event.type != SDL_MOUSEMOTION;
    const Uint32 which = button ? event.button.which : event.motion.which;
    if (which == SDL_TOUCH_MOUSEID || (button && event.button.button != SDL_BUTTON_LEFT)) {
        return WindowAction::None;
    }
    const Vec2 at =
        button ? Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)}
               : Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    const PointerAction action = event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down
                                 : event.type == SDL_MOUSEBUTTONUP ? PointerAction::Up
                                                                   : PointerAction::Move;
    pointer.Queue(action, view.WindowToCanvas(at, windowSize));
    return WindowAction::None;
}

} // namespace

std::optional<std::string> KeyName(int scancode) {
    for (const NamedKey& key : kNamedKeys) {
        if (key.scancode == scancode) {
            return key.name;
        }
    }
    // SDL numbers A to Z in a row, so SDL_SCANCODE_C is 2 past A and gives "c". Scancodes are key
    // positions, not the letters a layout prints on them.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    }
    // SDL puts 0 after 9, not before 1, so the range above cannot cover it.
    if (scancode == SDL_SCANCODE_0) {
        return "0";
    }
    return std::nullopt;
}

WindowAction EventTranslator::Translate(const SDL_Event& event, const CanvasView& view,
                                        Vec2 windowSize, PointerInput& pointer, Input& input) {
    switch (event.type) {
    case SDL_QUIT:
        return WindowAction::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        return WindowAction::Hidden;
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowAction::Shown;
    case SDL_WINDOWEVENT:
        return Window(event.window, pointer);
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        return WindowAction::OutputChanged;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return Key(event.key, input);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return Mouse(event, view, windowSize, pointer);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        TranslateFinger(event, view, pointer);
        return WindowAction::None;
    default:
        return WindowAction::None;
    }
}

WindowAction EventTranslator::Window(const SDL_WindowEvent& window, PointerInput& pointer) {
    switch (window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        return WindowAction::Hidden;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        return WindowAction::Shown;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        CancelPointers(pointer);
        return WindowAction::OutputChanged;
    default:
        // Moves, resizes and other window events all land here; the loop traces the output size
        // only when it differs.
        return WindowAction::OutputChanged;
    }
}

void EventTranslator::TranslateFinger(const SDL_Event& event, const CanvasView& view,
                                      PointerInput& pointer) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const std::optional<PointerId> id =
        FingerPointer(finger.touchId, finger.fingerId, event.type == SDL_FINGERDOWN);
    if (!id) {
        return;
    }
    const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                 : event.type == SDL_FINGERUP ? PointerAction::Up
                                                              : PointerAction::Move;
    // The slot is freed before the Up is queued, which is fine because id is already a copy.
    if (action == PointerAction::Up) {
        m_fingers[static_cast<std::size_t>(*id - 1)].down = false;
    }
    pointer.Queue(action, view.TouchToCanvas({finger.x, finger.y}), *id);
}

// One pass looks for the finger and remembers the lowest free slot. With slots 0 and 2 down, a new
// finger takes slot 1 and becomes pointer 2.
std::optional<PointerId> EventTranslator::FingerPointer(std::int64_t touch, std::int64_t finger,
                                                        bool pressing) {
    Finger* free = nullptr;
    for (Finger& known : m_fingers) {
        if (known.down && known.touch == touch && known.finger == finger) {
            return static_cast<PointerId>(&known - m_fingers.data()) + 1;
        }
        free = free || known.down ? free : &known;
    }
    // A move or lift of a finger with no slot ends here, as after CancelPointers or when every
    // slot was taken at its press.
    if (!pressing || !free) {
        return std::nullopt;
    }
    *free = {touch, finger, true};
    return static_cast<PointerId>(free - m_fingers.data()) + 1;
}

void EventTranslator::CancelPointers(PointerInput& pointer) {
    // No mouse button state is kept here, so the mouse's cancel is queued every time, pressed or
    // not.
    pointer.Queue(PointerAction::Cancel, {}, kMousePointer);
    for (std::size_t i = 0; i < m_fingers.size(); ++i) {
        if (std::exchange(m_fingers[i].down, false)) {
            pointer.Queue(PointerAction::Cancel, {}, static_cast<PointerId>(i) + 1);
        }
    }
}

} // namespace engine
