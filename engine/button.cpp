#include "engine/button.h"

namespace engine {

void Button::OnClick(const PointerEvent&) {
    if (m_enabled && m_onClick) {
        // A copy: the handler may replace itself or destroy the button.
        auto handler = m_onClick;
        handler();
    }
}

} // namespace engine
