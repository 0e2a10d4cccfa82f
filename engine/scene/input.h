#pragma once
// Key and pointer state for one frame. Back ends and automation scripts queue raw happenings;
// the frame loop applies them at the start of each frame, so "went down" means "in this frame".
//
// Key names: "back" (Escape and the Android back key), letters "a" to "z", digits "0" to "9",
// "space", "return", "f11"; back ends map their scancodes to these names.

#include "engine/scene/math.h"
#include "engine/scene/pointer_id.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// True for a key name of the list above, the only ones back ends send.
bool IsKeyName(std::string_view name);
/// The key names in words, for messages ("back, space, return, f11, a to z, 0 to 9").
std::string KeyNames();

/// The pointers (the mouse and every finger) and the keys, in canvas pixels.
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

    /// Last known position of the pointer that moved last (what eyes follow), canvas pixels.
    Vec2 PointerPosition() const { return m_positions[m_latest]; }
    /// Last known position of one pointer; an unknown id reads as the mouse.
    Vec2 PointerPosition(PointerId pointer) const { return m_positions[Slot(pointer)]; }
    /// Moves one pointer, which becomes the one that moved last.
    void SetPointerPosition(Vec2 position, PointerId pointer = kMousePointer);
    /// True while any pointer (a mouse button or a finger) is down.
    bool PointerHeld() const;
    /// True while this pointer is down with a press (a waiting or resting finger has none).
    bool PointerHeld(PointerId pointer) const { return m_pointerHeld[Slot(pointer)]; }
    void SetPointerHeld(bool held, PointerId pointer = kMousePointer) {
        m_pointerHeld[Slot(pointer)] = held;
    }

private:
    static std::size_t Slot(PointerId pointer) {
        return static_cast<std::size_t>(IsPointer(pointer) ? pointer : kMousePointer);
    }

    struct KeyChange {
        std::string name;
        bool down;
    };
    std::vector<KeyChange> m_queued;
    std::set<std::string, std::less<>> m_held;
    std::set<std::string, std::less<>> m_wentDown;
    std::array<Vec2, kPointerCount> m_positions{};
    std::array<bool, kPointerCount> m_pointerHeld{};
    std::size_t m_latest = 0;
};

} // namespace engine
