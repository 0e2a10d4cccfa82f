/*
 * Keeps an alpha that is set within range: 1.5 becomes 1, -0.2 becomes 0.
 */
#include "engine/draw/fade_group.h"

#include <algorithm>

namespace engine {

void FadeGroup::SetAlpha(float alpha) {
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace engine
