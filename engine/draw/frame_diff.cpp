/*
 * Compares two lists of quads and gathers the boxes where the output differs. Equal runs at both
 * ends are trimmed first, then the middle is compared or taken whole. Quads that both frames share
 * are collected as covers from the top of the drawing order down, so a change is tested only
 * against what is drawn over it.
 */
#include "engine/draw/frame_diff.h"

#include <algorithm>
#include <vector>

namespace engine {

DirtyArea FrameChanges(std::span<const DrawCommand> shown, std::span<const DrawCommand> drawn,
                       const CanvasView& view) {
    const PixelBox output{0, 0, static_cast<int>(view.output.x), static_cast<int>(view.output.y)};
    DirtyArea area(output);
    const std::size_t common = std::min(shown.size(), drawn.size());
    std::size_t head = 0;
    while (head < common && shown[head] == drawn[head]) {
        ++head;
    }
    std::size_t tail = 0;
    // The limit keeps head and tail apart: for A, A against A, head is 1 and tail must stay 0, or
    // one quad would be matched twice.
    while (tail < common - head &&
           shown[shown.size() - 1 - tail] == drawn[drawn.size() - 1 - tail]) {
        ++tail;
    }
    const auto outputArea = static_cast<double>(output.Area());
    std::vector<PixelBox> covers;
    auto coverWith = [&](const DrawCommand& command) {
        const PixelBox cover = Place(command, view).covers;
        if (static_cast<double>(cover.Area()) >= kCoverFraction * outputArea) {
            covers.push_back(cover);
        }
    };
    auto add = [&](const DrawCommand& command) {
        const PixelBox bounds = Place(command, view).bounds;
        if (std::none_of(covers.begin(), covers.end(),
                         [&](const PixelBox& cover) { return cover.Contains(bounds); })) {
            area.Add(bounds);
        }
    };
    for (std::size_t k = 0; k < tail; ++k) {
        coverWith(drawn[drawn.size() - 1 - k]);
    }
    if (shown.size() == drawn.size()) {
        // Runs from the top down, so a shared quad becomes a cover before the changes beneath it
        // are tested.
        for (std::size_t i = shown.size() - tail; i-- > head;) {
            if (shown[i] == drawn[i]) {
                coverWith(drawn[i]);
            } else {
                add(shown[i]);
                add(drawn[i]);
            }
        }
        return area;
    }
    for (std::size_t i = head; i < shown.size() - tail; ++i) {
        add(shown[i]);
    }
    for (std::size_t i = head; i < drawn.size() - tail; ++i) {
        add(drawn[i]);
    }
    return area;
}

} // namespace engine
