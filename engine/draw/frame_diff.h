#pragma once
// What changed between the frame on screen and the next one, as output boxes to redraw; private
// to the renderer, and a pure function of the two lists of quads and the view, so it is tested
// without a display.
//
// The bounds of every quad that appeared, went or changed count, where it was and where it is.
// Quads the two frames share at their start and end are matched in order; between those, lists
// of the same length are matched index by index, and otherwise every quad there counts. A change
// wholly beneath an opaque quad that both frames draw later (a panel's board) is not seen; only
// quads covering at least kCoverFraction of the output are looked at as hiding changes.

#include "engine/draw/canvas_view.h"
#include "engine/draw/dirty_area.h"
#include "engine/draw/draw_command.h"

#include <span>

namespace engine {

/// Opaque quads covering less than this fraction of the output are not looked at as hiding
/// changes beneath them: small ones hide little and each costs a test per change.
inline constexpr double kCoverFraction = 0.01;

/// The area of the output where drawn differs from shown, both seen through view.
DirtyArea FrameChanges(std::span<const DrawCommand> shown, std::span<const DrawCommand> drawn,
                       const CanvasView& view);

} // namespace engine
