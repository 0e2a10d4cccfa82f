/*
 * Draws a sprite or plain colour as one quad, either in the object's own rectangle or over the
 * whole window. Both cases can fit the sprite's proportions through the same helper.
 */
#include "engine/draw/image.h"

#include <algorithm>

namespace engine {

Image::Image(ImageDef def)
    : m_sprite(std::move(def.sprite)), m_color(def.color), m_preserveAspect(def.preserveAspect),
      m_fillsWindow(def.fillsWindow), m_raycastTarget(def.raycastTarget), m_enabled(def.enabled) {
    SetPivot(def.pivot);
    SetSize(def.size);
    // With no sprite the size stays 0, 0.
    if (def.size.x == 0 && def.size.y == 0) {
        SetNativeSize();
    }
}

void Image::SetNativeSize() {
    if (m_sprite) {
        SetSize({m_sprite.rect.width, m_sprite.rect.height});
    }
}

Rect Image::AspectRect(Rect box, bool cover) const {
    if (!m_sprite || m_sprite.rect.width <= 0 || m_sprite.rect.height <= 0 || box.width <= 0 ||
        box.height <= 0) {
        return box;
    }
    const float sx = box.width / m_sprite.rect.width;
    const float sy = box.height / m_sprite.rect.height;
    // A 50 by 50 sprite in a 200 by 100 box has scales 4 and 2. Covering gives 200 by 200, 50 past
    // the top and bottom; fitting gives 100 by 100 with 50 free on each side.
    const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
    const float w = m_sprite.rect.width * s;
    const float h = m_sprite.rect.height * s;
    return {box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h};
}

void Image::Draw(DrawContext& context, float alpha) {
    Color color = m_color;
    color.a *= alpha;
    if (!m_enabled || color.a <= 0) {
        return;
    }
    if (m_fillsWindow) {
        const Rect r = AspectRect(context.VisibleArea(), true);
        const Quad quad{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                        Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
        context.DrawQuad(m_sprite.texture, m_sprite.rect, quad, color);
        return;
    }
    // Only the picture shrinks; LocalRect, and with it the hit test, keeps the whole box.
    const Rect local = m_preserveAspect ? AspectRect(LocalRect(), false) : LocalRect();
    context.DrawQuad(m_sprite.texture, m_sprite.rect, ToWorld(local), color);
}

} // namespace engine
