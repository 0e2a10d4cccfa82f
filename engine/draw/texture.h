#pragma once
// Textures: pictures the engine owns as RGBA pixels in memory.
//
// Pixel blocks are addressed with the origin at the bottom-left corner and y up, like sprite
// rectangles; a block's pixels are listed row by row from its bottom row, left to right. The
// renderer uploads a texture when it is first drawn and again after its pixels change, so
// textures can be made, read and written with no display at all.

#include "engine/scene/color.h"
#include "engine/scene/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// A picture in memory. Always held by std::shared_ptr (Make, Load).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// A transparent texture of the given size (negative sizes count as 0).
    static std::shared_ptr<Texture> Make(int width, int height);
    /// Loads a PNG file; nullptr when it is missing or unreadable.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    /// The pixel at x, y (bottom-left origin); transparent outside the texture.
    Pixel GetPixel(int x, int y) const;
    /// Sets one pixel; outside the texture does nothing.
    void SetPixel(int x, int y, Pixel pixel);
    /// The pixels of a block, bottom row first; parts outside the texture read as transparent.
    std::vector<Pixel> GetPixels(int x, int y, int width, int height) const;
    /// Writes a block, bottom row first; pixels falls short or outside the texture are skipped.
    void SetPixels(int x, int y, int width, int height, std::span<const Pixel> pixels);

    /// Rows from the top, as uploaded to the renderer.
    std::span<const Pixel> TopDownRows() const { return m_pixels; }
    /// Counts changes; the renderer re-uploads when it differs from what it uploaded.
    std::uint64_t Version() const { return m_version; }
    /// True when every pixel is fully opaque (a loaded background): drawn without blending.
    /// Made and written textures count as not opaque.
    bool Opaque() const { return m_opaque; }

    /// Use Make or LoadFile.
    Texture(int width, int height, std::vector<Pixel> topDownRows);

private:
    std::size_t Index(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels; // rows from the top
    std::uint64_t m_version = 1;
    bool m_opaque = false;
};

} // namespace engine
