#pragma once
// Starting, ahead of the first frame, the decoding of every picture the world shows now: a
// start builds its first scene while the window opens, and its pictures then decode on the
// workers in that time instead of one by one under the first frame. Text labels lay out their
// text on the way, as their first draw would.
//
// The walk comes before the scene's objects start, and some hide as they start (closed panels,
// a gate's digits): the first frame drawn after the walk lets go of what it does not draw, which
// would otherwise stay decoded in memory until drawn, maybe never.

#include "engine/draw/draw_command.h"
#include "engine/scene/world.h"

#include <cstddef>
#include <vector>

namespace engine {

/// Walks what the world draws now, in draw order, and starts decoding each picture it meets
/// (Texture::Prefetch); draws nothing. The pictures are remembered for the next frame drawn.
void PrefetchDrawnPictures(const World& world);

/// Lets go (Texture::LetGo) of the pictures the last walk started decoding that frame does not
/// draw, and forgets the walk's pictures; returns the bytes let go. The renderer calls it with
/// each frame it records; it does nothing between a walk's first frame and the next walk.
std::size_t LetGoOfPrefetchedPicturesNotIn(const std::vector<DrawCommand>& frame);

} // namespace engine
