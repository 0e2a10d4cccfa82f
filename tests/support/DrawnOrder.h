#pragma once
// What lies over what: the order in which a world's objects are drawn, as the renderer walks it.

#include "engine/draw/draw_order.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace test_support {

/// The object of every drawable drawn, in draw order (an object with two drawables twice).
inline std::vector<const engine::SceneObject*> DrawnOrder(const engine::World& world) {
    std::vector<const engine::SceneObject*> drawn;
    engine::VisitInDrawOrder(
        world, [&drawn](engine::Drawable& d, float) { drawn.push_back(&d.Object()); });
    return drawn;
}

/// Where the object is first drawn in order; fails the test when it is not drawn at all.
inline std::ptrdiff_t DrawnAt(const std::vector<const engine::SceneObject*>& order,
                              const engine::SceneObject& object) {
    const auto at = std::find(order.begin(), order.end(), &object);
    EXPECT_NE(at, order.end()) << object.Name() << " is not drawn";
    return at - order.begin();
}

} // namespace test_support
