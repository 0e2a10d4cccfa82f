#pragma once
// SDL events into the game's input: the one place device positions become canvas pixels.
//
// Mouse and touch are one pointer. A touch also arrives as an emulated mouse event whose `which`
// is SDL_TOUCH_MOUSEID; those are dropped so a tap is not doubled. Only the first finger down
// drives the pointer until it lifts. Positions beyond the canvas clamp to its edge.

#include "engine/draw/canvas_view.h"

#include <cstdint>
#include <optional>
#include <string>

union SDL_Event;

namespace engine {

class Input;
class PointerInput;

/// What the window loop must do after an event.
enum class WindowAction { None, Quit, ToggleFullscreen, OutputChanged };

/// The game's name for a scancode ("back", "a", "7", "space"), if it has one.
std::optional<std::string> KeyName(int scancode);

/// Translates SDL events for one window.
class EventTranslator {
public:
    /// Feeds one event to the pointer and keys; view and windowSize describe the window now.
    WindowAction Translate(const SDL_Event& event, const CanvasView& view, Vec2 windowSize,
                           PointerInput& pointer, Input& input);

private:
    std::optional<std::int64_t> m_finger;
};

} // namespace engine
