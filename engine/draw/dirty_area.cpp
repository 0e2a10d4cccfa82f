/*
 * Collects changed boxes, cuts them to the output and merges them until the list is short and its
 * boxes lie apart. Add and Enclose both restore that state through Merge before returning, which
 * lets Area sum the boxes without counting a pixel twice.
 */
#include "engine/draw/dirty_area.h"

#include <algorithm>
#include <limits>

namespace engine {

long long PixelBox::Area() const {
    // Widened before multiplying, as 70000 x 70000 would overflow an int.
    return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0);
}

bool PixelBox::Overlaps(const PixelBox& other) const {
    return !Intersection(other).Empty();
}

bool PixelBox::Contains(const PixelBox& other) const {
    return other.Empty() || (x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1);
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    // Without these checks a default box at 0,0 would stretch the union to the origin.
    if (other.Empty()) {
        return *this;
    }
    if (Empty()) {
        return other;
    }
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

PixelBox PixelBox::Intersection(const PixelBox& other) const {
    const PixelBox both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                        std::min(y1, other.y1)};
    // Every empty result becomes the same default box, so empty intersections compare equal.
    return both.Empty() ? PixelBox{} : both;
}

void DirtyArea::Add(PixelBox box) {
    box = box.Intersection(m_output);
    if (box.Empty()) {
        return;
    }
    m_boxes.push_back(box);
    Merge();
}

void DirtyArea::Enclose(std::span<const PixelBox> whole) {
    // A grown or merged box may now cut a quad that was passed earlier, so the passes repeat until
    // one changes nothing. This ends because boxes only grow and the output bounds them.
    bool grown = true;
    while (grown) {
        grown = false;
        for (PixelBox quad : whole) {
            quad = quad.Intersection(m_output);
            for (PixelBox& box : m_boxes) {
                if (box.Overlaps(quad) && !box.Contains(quad)) {
                    box = box.Union(quad);
                    grown = true;
                }
            }
        }
        if (grown) {
            Merge();
        }
    }
}

long long DirtyArea::Area() const {
    long long area = 0;
    for (const PixelBox& box : m_boxes) {
        area += box.Area();
    }
    return area;
}

void DirtyArea::Merge() {
    while (MergeNear()) {
    }
    // A union can come near other boxes, so near ones are merged again after each forced merge.
    while (m_boxes.size() > kMaxBoxes) {
        MergeCheapestPair();
        while (MergeNear()) {
        }
    }
}

// Merges the first pair of boxes that overlap or lie within kNear of each other; false when
// there is none.
bool DirtyArea::MergeNear() {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const PixelBox& a = m_boxes[i];
        // A box ending at x 10 reaches to 26: one starting at 25 is merged, one starting at 26 is
        // not.
        const PixelBox reach{a.x0 - kNear, a.y0 - kNear, a.x1 + kNear, a.y1 + kNear};
        for (std::size_t j = i + 1; j < m_boxes.size(); ++j) {
            if (reach.Overlaps(m_boxes[j])) {
                m_boxes[i] = a.Union(m_boxes[j]);
                m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(j));
                return true;
            }
        }
    }
    return false;
}

// Needs at least two boxes, which Merge's size check ensures.
void DirtyArea::MergeCheapestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < m_boxes.size(); ++j) {
            // Pixels the union adds: 10x10 boxes at x 0 and 30 cost 400 - 100 - 100 = 200.
            const long long added =
                m_boxes[i].Union(m_boxes[j]).Area() - m_boxes[i].Area() - m_boxes[j].Area();
            if (added < best) {
                best = added;
                first = i;
                second = j;
            }
        }
    }
    m_boxes[first] = m_boxes[first].Union(m_boxes[second]);
    // second is greater than first, so erasing it leaves the merged box in place.
    m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(second));
}

} // namespace engine
