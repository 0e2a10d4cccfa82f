#pragma once
// SDL 2.26's linear stretch (SDL_SoftStretchLinear, what its software renderer draws a scaled
// texture with) one target row at a time, so that a picture can be stretched while it is
// decoded row by row, holding two of its rows instead of all of them. Each target row is made
// from two neighbouring source rows, or one at the edges, and the rows needed only move down.
// The pixels are SDL's own, bit for bit: its SIMD paths (SSE2, NEON) keep the vertical step's
// fraction into the horizontal one, its plain C path rounds in between, and this does what the
// SDL built for the same machine does. Private to the renderer.

#include "engine/scene/color.h"

#include <span>

namespace engine {

/// The plan of a linear stretch of a source block of width by height RGBA32 pixels onto a
/// target of its own size. Both blocks are at least 2 by 2 pixels, as SDL reads them.
class LinearStretch {
public:
    LinearStretch(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    /// The two source rows a target row is made from (the same one twice at an edge) and the
    /// weight of the second, in 128ths.
    struct Rows {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    Rows RowsOf(int targetRow) const;
    /// Writes one target row (targetWidth pixels) from the source rows RowsOf gives.
    void StretchRow(std::span<const Pixel> first, std::span<const Pixel> second, int weight,
                    std::span<Pixel> into) const;

    int SourceWidth() const { return m_sourceWidth; }
    int SourceHeight() const { return m_sourceHeight; }
    int TargetWidth() const { return m_targetWidth; }
    int TargetHeight() const { return m_targetHeight; }

    /// How one axis is stepped: SDL's fixed-point start and step, and how many target pixels
    /// at each end lie before the first source pixel's centre or after the last one's.
    struct Axis {
        int start = 0;
        int step = 0;
        int before = 0;
        int after = 0;
    };

private:
    int m_sourceWidth;
    int m_sourceHeight;
    int m_targetWidth;
    int m_targetHeight;
    Axis m_across;
    Axis m_down;
};

} // namespace engine
