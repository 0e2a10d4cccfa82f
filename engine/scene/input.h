#pragma once
// Key and pointer state for one frame. Back ends and automation scripts queue raw happenings;
// the frame loop applies them at the start of each frame, so "went down" means "in this frame".
//
// Key names: "back" (Escape and the Android back key), letters "a" to "z", digits "0" to "9",
// "space", "return", "f11"; back ends map their scancodes to these names.

#include "engine/scene/math.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// True for a key name of the list above, the only ones back ends send.
bool IsKeyName(std::string_view name);
/// The key names in words, for messages ("back, space, return, f11, a to z, 0 to 9").
std::string KeyNames();

/// The pointer (mouse or one finger) and the keys, in canvas pixels.
class Input {
public:
    /// Queues a key press for the next frame.
    void QueueKeyDown(std::string name);
    /// Queues a key release for the next frame.
    void QueueKeyUp(std::string name);

    /// Applies the queued happenings; called by the frame loop at the start of a frame.
    void BeginFrame();

    /// True when the key went down in this frame.
    bool KeyWentDown(std::string_view name) const;
    /// True while the key is held.
    bool KeyHeld(std::string_view name) const;

    /// Last known pointer position in canvas pixels.
    Vec2 PointerPosition() const { return m_pointer; }
    void SetPointerPosition(Vec2 position) { m_pointer = position; }
    /// True while the pointer (button or finger) is down.
    bool PointerHeld() const { return m_pointerHeld; }
    void SetPointerHeld(bool held) { m_pointerHeld = held; }

private:
    struct KeyChange {
        std::string name;
        bool down;
    };
    std::vector<KeyChange> m_queued;
    std::set<std::string, std::less<>> m_held;
    std::set<std::string, std::less<>> m_wentDown;
    Vec2 m_pointer;
    bool m_pointerHeld = false;
};

} // namespace engine
