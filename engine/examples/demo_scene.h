#pragma once
// The engine demo: one scene showing each presentation feature, for people learning the engine
// and as a smoke test. Not part of the game.
//
// "Demo": a background filling the window, a title in Latin and Japanese, a button that counts
// taps and throws sparkles ("DemoButton", traced "demo clicked N"), a star to drag
// ("DemoStar") onto a box ("DemoTarget", traced "demo dropped in" / "demo dropped out"), and a
// face ("DemoFace") whose animator parameter intExpression picks a mouth and a bob; each tap
// on the face moves it to the next expression (traced "demo expression N").

#include "engine/scene/world.h"

namespace engine::demo {

/// Registers the "Demo" scene.
void RegisterDemoScene(World& world);

} // namespace engine::demo
