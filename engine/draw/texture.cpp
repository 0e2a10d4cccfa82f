#include "engine/draw/texture.h"

#include "engine/draw/sdl_handles.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Texture::Texture(int width, int height, std::vector<Pixel> topDownRows)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(std::move(topDownRows)) {
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
}

std::shared_ptr<Texture> Texture::Make(int width, int height) {
    return std::make_shared<Texture>(width, height, std::vector<Pixel>{});
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
    sdl::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        return nullptr;
    }
    sdl::SurfacePtr rgba = sdl::ToRgba(loaded.get());
    if (!rgba) {
        return nullptr;
    }
    std::vector<Pixel> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * rgba->w], bytes + row * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * sizeof(Pixel));
    }
    const bool opaque =
        std::all_of(pixels.begin(), pixels.end(), [](const Pixel& p) { return p.a == 255; });
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    texture->m_opaque = opaque && !texture->m_pixels.empty();
    return texture;
}

std::size_t Texture::Index(int x, int y) const {
    const int row = m_height - 1 - y;
    return static_cast<std::size_t>(row) * m_width + x;
}

Pixel Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    return m_pixels[Index(x, y)];
}

void Texture::SetPixel(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[Index(x, y)] = pixel;
    ++m_version;
    m_opaque = false;
}

std::vector<Pixel> Texture::GetPixels(int x, int y, int width, int height) const {
    std::vector<Pixel> block;
    block.reserve(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            block.push_back(GetPixel(x + col, y + row));
        }
    }
    return block;
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const Pixel> pixels) {
    std::size_t next = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width && next < pixels.size(); ++col, ++next) {
            const int px = x + col;
            const int py = y + row;
            if (px >= 0 && py >= 0 && px < m_width && py < m_height) {
                m_pixels[Index(px, py)] = pixels[next];
            }
        }
    }
    ++m_version;
    m_opaque = false;
}

} // namespace engine
