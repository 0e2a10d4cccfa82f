#pragma once
// SDL events into the game's input: the one place device positions become canvas pixels.
//
// The mouse is pointer 0; each finger down takes the lowest free pointer from 1 to 10 for as long
// as it touches (an eleventh finger is ignored until it lifts). A touch also arrives as an
// emulated mouse event whose `which` is SDL_TOUCH_MOUSEID; those are dropped so a tap is not
// doubled. Mouse positions beyond the canvas clamp to its edge; touches keep theirs, so the
// pointer stage knows a touch in the bands. The window losing the keyboard focus cancels every
// pointer that is down (its up may never come); hidden, minimised or sent to the background, the
// window asks the loop to pause the game, and shown again, to go on.

#include "engine/draw/canvas_view.h"
#include "engine/scene/pointer_id.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_WindowEvent;

namespace engine {

class Input;
class PointerInput;

/// What the window loop must do after an event.
enum class WindowAction { None, Quit, ToggleFullscreen, OutputChanged, Hidden, Shown };

/// The game's name for a scancode ("back", "a", "7", "space"), if it has one.
std::optional<std::string> KeyName(int scancode);

/// Translates SDL events for one window.
class EventTranslator {
public:
    /// Feeds one event to the pointer and keys; view and windowSize describe the window now.
    WindowAction Translate(const SDL_Event& event, const CanvasView& view, Vec2 windowSize,
                           PointerInput& pointer, Input& input);
    /// Cancels every pointer that is down (the system took the touches); the fingers' later
    /// moves and lifts go nowhere.
    void CancelPointers(PointerInput& pointer);

private:
    struct Finger {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        bool down = false;
    };
    WindowAction Window(const SDL_WindowEvent& window, PointerInput& pointer);
    void TranslateFinger(const SDL_Event& event, const CanvasView& view, PointerInput& pointer);
    /// The pointer of a finger that is down, or of a new one when pressing; nullopt if none.
    std::optional<PointerId> FingerPointer(std::int64_t touch, std::int64_t finger, bool pressing);

    std::array<Finger, kMostFingers> m_fingers{};
};

} // namespace engine
