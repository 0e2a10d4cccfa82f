#pragma once
// Colours: a float colour for tinting, an 8-bit pixel for textures.

#include <cstdint>

namespace engine {

/// A tint with alpha, each channel 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// One texture pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

} // namespace engine
