#include "engine/draw/linear_stretch.h"

#include <cstdint>

namespace engine {
namespace {

// SDL's fixed point: 16 fractional bits for positions, 7 for the weights of neighbours.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

#if defined(__SSE2__) || defined(__ARM_NEON)
// SDL picks its SIMD stretch wherever it was built with them: the same build flags as ours.
constexpr bool kKeepsVerticalFraction = true;
#else
constexpr bool kKeepsVerticalFraction = false;
#endif

int SourceIndex(int position) {
    return static_cast<int>(static_cast<std::uint32_t>(position) >> 16);
}

int Weight(int position) {
    return static_cast<int>(static_cast<std::uint32_t>(position >> (16 - kWeightBits)) &
                            (kWeightOne - 1));
}

// SDL's get_scaler_datas: the first target pixel's centre in source coordinates, rounded as
// pixman does, and the target pixels on either side of the source's first and last centres.
LinearStretch::Axis AxisOf(int source, int target) {
    LinearStretch::Axis axis;
    axis.step = static_cast<int>((static_cast<std::uint32_t>(source) << 16) /
                                 static_cast<std::uint32_t>(target));
    const auto half = static_cast<std::int64_t>(axis.step) * 0x8000;
    axis.start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
    int position = axis.start;
    for (int i = 0; i < target; ++i, position += axis.step) {
        if (position < 0) {
            ++axis.before;
        } else if (SourceIndex(position) > source - 2) {
            ++axis.after;
        }
    }
    return axis;
}

// One channel of a target pixel from its four neighbours: a and b across the first row, c and
// d below them in the second.
std::uint8_t Blend(int a, int b, int c, int d, int across, int down) {
    const int up = kWeightOne - down;
    const int left = kWeightOne - across;
    if constexpr (kKeepsVerticalFraction) {
        return static_cast<std::uint8_t>(
            ((a * up + c * down) * left + (b * up + d * down) * across) >> (2 * kWeightBits));
    } else {
        const int near = (a * up + c * down) >> kWeightBits;
        const int far = (b * up + d * down) >> kWeightBits;
        return static_cast<std::uint8_t>((near * left + far * across) >> kWeightBits);
    }
}

Pixel BlendPixels(const Pixel* first, const Pixel* second, int across, int down) {
    return {Blend(first[0].r, first[1].r, second[0].r, second[1].r, across, down),
            Blend(first[0].g, first[1].g, second[0].g, second[1].g, across, down),
            Blend(first[0].b, first[1].b, second[0].b, second[1].b, across, down),
            Blend(first[0].a, first[1].a, second[0].a, second[1].a, across, down)};
}

} // namespace

LinearStretch::LinearStretch(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : m_sourceWidth(sourceWidth), m_sourceHeight(sourceHeight), m_targetWidth(targetWidth),
      m_targetHeight(targetHeight), m_across(AxisOf(sourceWidth, targetWidth)),
      m_down(AxisOf(sourceHeight, targetHeight)) {}

LinearStretch::Rows LinearStretch::RowsOf(int targetRow) const {
    const int position = m_down.start + targetRow * m_down.step;
    if (targetRow < m_down.before) {
        return {0, 0, 0};
    }
    if (targetRow > m_targetHeight - 1 - m_down.after) {
        return {m_sourceHeight - 1, m_sourceHeight - 1, 0};
    }
    const int index = SourceIndex(position);
    return {index, index + 1, Weight(position)};
}

void LinearStretch::StretchRow(std::span<const Pixel> first, std::span<const Pixel> second,
                               int weight, std::span<Pixel> into) const {
    Pixel* out = into.data();
    for (int i = 0; i < m_across.before; ++i) {
        *out++ = BlendPixels(first.data(), second.data(), 0, weight);
    }
    const int middle = m_targetWidth - m_across.before - m_across.after;
    int position = m_across.start + m_across.before * m_across.step;
    for (int i = 0; i < middle; ++i, position += m_across.step) {
        const int index = SourceIndex(position);
        *out++ = BlendPixels(first.data() + index, second.data() + index, Weight(position), weight);
    }
    const int last = m_sourceWidth - 2;
    for (int i = 0; i < m_across.after; ++i) {
        *out++ = BlendPixels(first.data() + last, second.data() + last, kWeightOne, weight);
    }
}

} // namespace engine
