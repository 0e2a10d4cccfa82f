#pragma once
// Small vector types and the scalar helpers the game's formulas use.

#include <algorithm>
#include <cmath>

namespace engine {

/// A 2D vector of floats.
struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

/// The canvas a world, a view or a renderer has until the game names its own (GameDefinition,
/// World::SetScreenSize): a fallback for the engine's demo and tests, not any game's size.
inline constexpr Vec2 kDefaultCanvas{1920, 1080};

/// A 3D vector of floats; z is kept for depth.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 XY() const { return {x, y}; }
};

/// An axis-aligned rectangle: x, y of its lower-left corner, then its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    /// True when p lies inside or on the edge.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Linear interpolation from a to b; t is not clamped.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Where v lies between a and b, clamped to 0..1 (0 when a equals b).
inline float InverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

} // namespace engine
