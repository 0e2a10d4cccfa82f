#include "engine/ui/button.h"

namespace engine {

void Button::SetOnClick(std::function<void()> onClick) {
    m_onClick = onClick ? std::make_shared<std::function<void()>>(std::move(onClick)) : nullptr;
}

void Button::OnClick(const PointerEvent&) {
    if (m_enabled && m_onClick) {
        const auto running = m_onClick;
        (*running)();
    }
}

} // namespace engine
