#pragma once
// The part of the output a frame has to redraw, as a few boxes of whole output pixels.
//
// Boxes are added as the bounds of what appeared, went or moved; they are clamped to the
// output, and boxes that overlap or lie near each other are merged, so the area stays a handful
// of boxes (never more than kMaxBoxes). Enclose then grows the boxes until each of the given
// bounds (the quads that must not be cut) lies wholly inside one box or outside all of them.

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

/// A box of output pixels, y down: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const;
    /// True when the two boxes share at least one pixel.
    bool Overlaps(const PixelBox& other) const;
    /// True when every pixel of the other box is in this one (an empty box is in any box).
    bool Contains(const PixelBox& other) const;
    /// The smallest box holding both (an empty box adds nothing).
    PixelBox Union(const PixelBox& other) const;
    /// The pixels in both; empty when they do not overlap.
    PixelBox Intersection(const PixelBox& other) const;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// Where a frame changed, as a few boxes inside the output.
class DirtyArea {
public:
    /// Boxes farther apart than this stay separate.
    static constexpr int kNear = 16;
    /// More boxes than this are merged, the pair that adds the least area first.
    static constexpr std::size_t kMaxBoxes = 8;

    explicit DirtyArea(PixelBox output) : m_output(output) {}

    /// Adds a changed box (clamped to the output; empty boxes are ignored).
    void Add(PixelBox box);
    /// Grows the boxes until each of `whole` (clamped to the output) is either wholly inside one
    /// box or touches none.
    void Enclose(std::span<const PixelBox> whole);
    /// The boxes, not overlapping each other.
    std::span<const PixelBox> Boxes() const { return m_boxes; }
    /// Pixels in the boxes.
    long long Area() const;
    bool Empty() const { return m_boxes.empty(); }

private:
    void Merge();
    bool MergeNear();
    void MergeCheapestPair();

    PixelBox m_output;
    std::vector<PixelBox> m_boxes;
};

} // namespace engine
