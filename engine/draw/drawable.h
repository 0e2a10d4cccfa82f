#pragma once
// Drawables: components that show something in a rectangle of their object.
//
// A drawable's rectangle has a size in its object's local units and a pivot (fractions of the
// size, 0.5, 0.5 by default) placed at the object's position; the object's world scale and
// rotation apply. The renderer walks the hierarchy in order - an object's drawables in the
// order they were added, then its children in order - so later things are drawn on top.

#include "engine/scene/color.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

#include <array>
#include <memory>

namespace engine {

class Texture;

/// Marks engine components that never take pointer events themselves (drawables, fade groups,
/// animators): the pointer passes them by and goes to the nearest object above that has a
/// component of another kind (a button, a game component).
class PointerPassive {
public:
    virtual ~PointerPassive() = default;
};

/// Corners of a quad in canvas pixels: bottom-left, bottom-right, top-right, top-left.
using Quad = std::array<Vec2, 4>;

/// What drawables draw with; the renderer implements it.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    /// Draws part of a texture (source in texture pixels, origin bottom-left) into a quad,
    /// tinted; with no texture, fills the quad with the colour.
    virtual void DrawQuad(const std::shared_ptr<Texture>& texture, Rect source, const Quad& quad,
                          Color color) = 0;
    /// The whole window in canvas pixels (beyond the canvas where the window is wider or taller).
    virtual Rect VisibleArea() const = 0;
};

/// Base of components drawn in a rectangle.
class Drawable : public Component, public PointerPassive {
public:
    /// Size in local units.
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    /// Pivot as fractions of the size.
    Vec2 Pivot() const { return m_pivot; }
    void SetPivot(Vec2 pivot) { m_pivot = pivot; }

    /// The rectangle in local units, the pivot at the local origin.
    Rect LocalRect() const;
    /// The rectangle's corners in canvas pixels.
    Quad WorldQuad() const;
    /// The centre of the rectangle in canvas pixels.
    Vec2 WorldCentre() const;
    /// True when the canvas point lies in the rectangle.
    bool Contains(Vec2 canvasPoint) const;

    /// Draws with the alpha of the fade groups above multiplied in.
    virtual void Draw(DrawContext& context, float alpha) = 0;
    /// True when the pointer can land on this drawable.
    virtual bool TakesPointer() const { return false; }
    /// True for drawables shown above their object's children (particles).
    virtual bool DrawnAboveChildren() const { return false; }

protected:
    /// Corners of a local rectangle in canvas pixels.
    Quad ToWorld(Rect local) const;

private:
    Vec2 m_size{100, 100};
    Vec2 m_pivot{0.5f, 0.5f};
};

/// An invisible rectangle that takes the pointer, for objects with nothing drawn.
class HitArea : public Drawable {
public:
    explicit HitArea(Vec2 size = {100, 100}) { SetSize(size); }
    void Draw(DrawContext&, float) override {}
    bool TakesPointer() const override { return true; }
};

} // namespace engine
