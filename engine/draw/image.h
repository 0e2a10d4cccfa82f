#pragma once
// Images: a sprite (or a plain colour) drawn in a rectangle.

#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"

namespace engine {

/// How to make an Image; every field has a default.
struct ImageDef {
    Sprite sprite;
    Color color;
    /// Size in local units; {0, 0} takes the sprite's pixel size.
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    /// Shrinks the drawn picture to the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    /// Draws the sprite over the whole window, cropped to keep its proportions (backgrounds).
    bool fillsWindow = false;
    /// When true the pointer can land on the image.
    bool raycastTarget = true;
    bool enabled = true;
};

/// A sprite or a coloured rectangle; with no sprite it fills its rectangle with its colour.
class Image : public Drawable {
public:
    explicit Image(ImageDef def = {});

    const Sprite& GetSprite() const { return m_sprite; }
    /// Shows another sprite (an empty one shows the plain colour).
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// A disabled image is neither drawn nor hit by the pointer.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }
    void SetFillsWindow(bool on) { m_fillsWindow = on; }
    /// Sets the size to the sprite's size in pixels.
    void SetNativeSize();

    void Draw(DrawContext& context, float alpha) override;
    bool TakesPointer() const override { return m_enabled && m_raycastTarget; }

private:
    Rect AspectRect(Rect box, bool cover) const;

    Sprite m_sprite;
    Color m_color;
    bool m_preserveAspect;
    bool m_fillsWindow;
    bool m_raycastTarget;
    bool m_enabled;
};

} // namespace engine
