#pragma once
// Starting, ahead of the first frame, the decoding of every picture the world shows now: a
// start builds its first scene while the window opens, and its pictures then decode on the
// workers in that time instead of one by one under the first frame. Text labels lay out their
// text on the way, as their first draw would.

#include "engine/scene/world.h"

namespace engine {

/// Walks what the world draws now, in draw order, and starts decoding each picture it meets
/// (Texture::Prefetch); draws nothing.
void PrefetchDrawnPictures(const World& world);

} // namespace engine
