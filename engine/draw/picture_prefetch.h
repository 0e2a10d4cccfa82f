#pragma once
// Starting, ahead of the first frame, the decoding of every picture the world shows now: a
// start builds its first scene while the window opens, and its pictures then decode on the
// workers in that time instead of one by one under the first frame. Text labels lay out their
// text on the way, as their first draw would.
//
// The walk comes before the scene's objects start, and some hide as they start (closed panels,
// a gate's digits): the first frame drawn after the walk lets go of what it does not draw, which
// would otherwise stay decoded in memory until drawn, maybe never.
//
// A window's renderer keeps the frame's first quad, a background, drawn in a layer of the
// output's size (background_layer.h). Told the output the window is expected to have, the walk
// stretches that picture into such a layer on a worker, straight from its file read row by row
// (software_stretch.h): its decoded copy, the largest picture of a start, is never held. The
// first frame takes the layer when it draws the same quad on an output of that size; otherwise
// it decodes the picture as any other.

#include "engine/draw/draw_command.h"
#include "engine/scene/world.h"

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Rows a worker stretched a picture into; no rows, and why, when its file failed.
struct StretchedRows {
    std::vector<Pixel> rows;
    std::string error;
};

/// A background being stretched into a layer for a quad drawn on an output of that size.
struct PreparedLayer {
    DrawCommand command;
    Vec2 output;
    std::future<StretchedRows> rows;
};

/// Walks what the world draws now, in draw order, and starts decoding each picture it meets
/// (Texture::Prefetch); draws nothing. The pictures are remembered for the next frame drawn.
/// With layerOutput, a first quad the layer would keep on an output of that size, drawn plainly
/// from an opaque picture the row reader takes (png_row_reader.h), is stretched into a prepared
/// layer instead of decoded.
void PrefetchDrawnPictures(const World& world, std::optional<Vec2> layerOutput = std::nullopt);

/// Whether the last walk is preparing a layer from picture, not decoding it.
bool PreparesLayerOf(const Texture& picture);
/// The layer the last walk prepared, taken: the next call gives none.
std::optional<PreparedLayer> TakePreparedLayer();

/// Lets go (Texture::LetGo) of the pictures the last walk started decoding that frame does not
/// draw, and forgets the walk's pictures; returns the bytes let go. The renderer calls it with
/// each frame it records; it does nothing between a walk's first frame and the next walk.
std::size_t LetGoOfPrefetchedPicturesNotIn(const std::vector<DrawCommand>& frame);

} // namespace engine
