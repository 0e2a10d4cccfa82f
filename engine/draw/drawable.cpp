/*
 * Maps a drawable's local rectangle to canvas pixels through its object's transform, and maps
 * canvas points back for hit tests.
 */
#include "engine/draw/drawable.h"

#include "engine/scene/scene_object.h"

namespace engine {

Rect Drawable::LocalRect() const {
    // A size of 100 by 100 with pivot 0.5, 0.5 gives -50, -50, 100, 100.
    return {-m_pivot.x * m_size.x, -m_pivot.y * m_size.y, m_size.x, m_size.y};
}

Quad Drawable::ToWorld(Rect r) const {
    const SceneObject& o = Object();
    auto at = [&o](float x, float y) { return o.LocalToWorld({x, y, 0}).XY(); };
    return {at(r.x, r.y), at(r.x + r.width, r.y), at(r.x + r.width, r.y + r.height),
            at(r.x, r.y + r.height)};
}

Quad Drawable::WorldQuad() const {
    return ToWorld(LocalRect());
}

Vec2 Drawable::WorldCentre() const {
    const Rect r = LocalRect();
    return Object().LocalToWorld({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0}).XY();
}

bool Drawable::Contains(Vec2 canvasPoint) const {
    const Vec3 scale = Object().WorldScale();
    // An object scaled to zero has no area to hit and no way back to local coordinates.
    if (scale.x == 0 || scale.y == 0) {
        return false;
    }
    const Vec2 local = Object().WorldToLocal({canvasPoint.x, canvasPoint.y, 0}).XY();
    return LocalRect().Contains(local);
}

} // namespace engine
