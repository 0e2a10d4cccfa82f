#pragma once
// The order an accelerated renderer draws a frame's quads in: quads drawn with the same texture
// brought together, so that the driver switches state fewer times.
//
// Mesa's software OpenGL (llvmpipe) keeps a copy of the whole draw state, tens of kilobytes,
// for every switch of texture until the frame is presented: the menu's faces alone, each a body,
// two eyes, two pupils and a mouth from four pictures, made some eighty switches of the first
// frame (about 5 MB). Quads that share no output pixel may be drawn in either order with the
// same result, so a quad moves back to the last quad of its state if no quad it passes
// overlaps it; quads that overlap keep their order, and the frame its pixels.

#include "engine/draw/dirty_area.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

/// What a quad is drawn with: quads of equal states draw without a switch of texture between
/// them.
struct DrawState {
    /// The picture, or none for plain colour quads.
    const void* texture = nullptr;
    /// Plain colour rectangles filled as such rather than stretched from a white pixel.
    bool filled = false;

    friend bool operator==(const DrawState&, const DrawState&) = default;
};

/// One quad to order: its state and every output pixel it may write.
struct BatchItem {
    DrawState state;
    PixelBox bounds;
};

/// How many batches a quad may pass on its way back to one of its state; beyond that it starts
/// a batch of its own, so a frame of many states costs no more than a short look back per quad.
inline constexpr std::size_t kBatchLookBack = 32;

/// The indices of items in the order to draw them: each item after every item before it that it
/// overlaps, and as few switches of state as that allows within the look back.
std::vector<std::size_t> BatchedOrder(std::span<const BatchItem> items);

} // namespace engine
