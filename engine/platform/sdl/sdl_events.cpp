#include "engine/platform/sdl/sdl_events.h"

#include "engine/scene/input.h"
#include "engine/ui/pointer_input.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

struct NamedKey {
    SDL_Scancode scancode;
    const char* name;
};
constexpr std::array<NamedKey, 5> kNamedKeys{{
    {SDL_SCANCODE_ESCAPE, "back"},
    {SDL_SCANCODE_AC_BACK, "back"},
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_RETURN, "return"},
    {SDL_SCANCODE_F11, "f11"},
}};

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
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    }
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
    case SDL_WINDOWEVENT:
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
    case SDL_FINGERMOTION: {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (event.type == SDL_FINGERDOWN && !m_finger) {
            m_finger = finger.fingerId;
        }
        if (!m_finger || *m_finger != finger.fingerId) {
            return WindowAction::None;
        }
        const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                     : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                  : PointerAction::Move;
        if (action == PointerAction::Up) {
            m_finger.reset();
        }
        pointer.Queue(action, view.TouchToCanvas({finger.x, finger.y}));
        return WindowAction::None;
    }
    default:
        return WindowAction::None;
    }
}

} // namespace engine
