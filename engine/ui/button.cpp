/*
 * Turns pointer hooks into handler calls: a button that follows the press clicks on pointer up if
 * no drag began, others on OnClick, both through Click.
 */
#include "engine/ui/button.h"

#include <utility>

namespace engine {

void Button::SetOnClick(std::function<void()> onClick) {
    // An empty function is stored as null, so Click's check skips it.
    m_onClick = onClick ? std::make_shared<std::function<void()>>(std::move(onClick)) : nullptr;
}

void Button::OnPointerDown(const PointerEvent&) {
    m_pressedStill = true;
}

void Button::OnDragBegin(const PointerEvent&) {
    m_pressedStill = false;
}

void Button::OnPointerUp(const PointerEvent&) {
    const bool still = std::exchange(m_pressedStill, false);
    if (m_followsPress && still) {
        Click();
    }
}

void Button::OnClick(const PointerEvent&) {
    if (!m_followsPress) {
        Click();
    }
}

void Button::Click() {
    if (m_enabled && m_onClick) {
        const auto running = m_onClick;
        (*running)();
    }
}

} // namespace engine
