#pragma once
// The order things are drawn in, walked in one place for the renderer and for whoever needs to
// know what lies over what.
//
// An object's drawables in the order they were added, then its children in order, then its
// drawables that ask to be drawn above its children (particles); so later things are drawn on
// top. Objects raised over the rest (DrawOnTop) are put aside where the walk meets them and
// walked after everything else, the latest raise last. Inactive and destroyed objects are
// skipped with everything below them, and so are parts whose fade groups multiply to alpha 0.

#include "engine/draw/drawable.h"
#include "engine/scene/world.h"

#include <functional>

namespace engine {

/// Calls visit for every drawable that is drawn, in draw order, with the alpha of the fade
/// groups at and above its object multiplied together.
void VisitInDrawOrder(const World& world, const std::function<void(Drawable&, float)>& visit);

} // namespace engine
