/*
 * Turns queued key changes into key state that holds for a whole frame, and tracks pointer
 * positions. Key changes wait in m_queued until BeginFrame applies them in order of arrival, while
 * pointer changes take effect at once.
 */
#include "engine/scene/input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kWordKeys{"back", "space", "return", "f11"};

} // namespace

bool IsKeyName(std::string_view name) {
    // A one-character name must be a lower-case letter or a digit: "a" passes, "A" does not.
    if (name.size() == 1) {
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    }
    return std::find(kWordKeys.begin(), kWordKeys.end(), name) != kWordKeys.end();
}

std::string KeyNames() {
    std::string names;
    for (std::string_view key : kWordKeys) {
        names += std::string(key) + ", ";
    }
    return names + "a to z, 0 to 9";
}

void Input::QueueKeyDown(std::string name) {
    m_queued.push_back({std::move(name), true});
}
void Input::QueueKeyUp(std::string name) {
    m_queued.push_back({std::move(name), false});
}

void Input::BeginFrame() {
    m_wentDown.clear();
    for (auto& change : m_queued) {
        if (change.down) {
            // Only a press that newly enters m_held counts, so key repeat does not report it
            // again. A press and release queued together leave the key in m_wentDown but not in
            // m_held, so a quick tap is still seen.
            if (m_held.insert(change.name).second) {
                m_wentDown.insert(change.name);
            }
        } else {
            m_held.erase(change.name);
        }
    }
    m_queued.clear();
}

void Input::SetPointerPosition(Vec2 position, PointerId pointer) {
    m_latest = Slot(pointer);
    m_positions[m_latest] = position;
}

bool Input::PointerHeld() const {
    return std::any_of(m_pointerHeld.begin(), m_pointerHeld.end(), [](bool held) { return held; });
}

bool Input::KeyWentDown(std::string_view name) const {
    return m_wentDown.contains(name);
}
bool Input::KeyHeld(std::string_view name) const {
    return m_held.contains(name);
}

} // namespace engine
