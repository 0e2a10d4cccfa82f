#include "engine/draw/texture.h"

#include "engine/draw/sdl_handles.h"
#include "engine/scene/log.h"
#include "engine/scene/std_compat.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

namespace engine {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Size {
    int width = 0;
    int height = 0;
};

std::uint32_t BigEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A PNG starts with its signature and the IHDR chunk: width and height, big-endian.
std::optional<Size> PngSize(const std::filesystem::path& file) {
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()) ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const std::uint32_t w = BigEndian(head.data() + 16);
    const std::uint32_t h = BigEndian(head.data() + 20);
    constexpr std::uint32_t kLargest = 1u << 14;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) {
        return std::nullopt;
    }
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

Texture::PixelStore StoreOf(std::vector<Pixel> pixels) {
    auto owner = std::make_shared<std::vector<Pixel>>(std::move(pixels));
    return {owner, owner->data(), owner->size()};
}

// Runs on a worker thread: file and SDL_image only, no video. The decoded picture itself
// holds the pixels when its rows are packed RGBA, as SDL_image gives a PNG with alpha.
Texture::Decoded DecodeFile(const std::filesystem::path& file, Size expected) {
    Texture::Decoded decoded;
    sdl::SurfacePtr rgba(IMG_Load(file.string().c_str()));
    if (rgba && rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = sdl::ToRgba(rgba.get());
    }
    if (!rgba || rgba->w != expected.width || rgba->h != expected.height) {
        decoded.error = rgba ? "its size is not the one its header gives" : IMG_GetError();
        return decoded;
    }
    const std::size_t count = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h);
    if (rgba->pitch == rgba->w * static_cast<int>(sizeof(Pixel))) {
        auto* data = static_cast<Pixel*>(rgba->pixels);
        std::shared_ptr<SDL_Surface> owner(rgba.release(), SDL_FreeSurface);
        decoded.pixels = {owner, data, count};
    } else {
        std::vector<Pixel> pixels(count);
        const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
        for (int row = 0; row < rgba->h; ++row) {
            std::memcpy(&pixels[static_cast<std::size_t>(row) * rgba->w],
                        bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * sizeof(Pixel));
        }
        decoded.pixels = StoreOf(std::move(pixels));
    }
    const auto span = decoded.pixels.Span();
    decoded.opaque =
        std::all_of(span.begin(), span.end(), [](const Pixel& p) { return p.a == 255; });
    return decoded;
}

// SDL works out the CPU's features and picks its blitters the first time a surface is made or
// converted, in unlocked statics: two threads doing that first at once can leave SDL believing
// the CPU has no SSE at all, for the rest of the run (then every audio conversion fails and
// blits lose their fast paths). So the main thread makes the first surface and the first
// conversion, the one the decoders make, before any decoder starts; SDL_image's decoders are
// set up here too.
bool PrepareSdlForDecoders() {
    IMG_Init(IMG_INIT_PNG);
    const sdl::SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 24, SDL_PIXELFORMAT_RGB24));
    if (pixel) {
        sdl::ToRgba(pixel.get());
    }
    return true;
}

} // namespace

void PrepareDecoders() {
    static const bool prepared = PrepareSdlForDecoders();
    (void)prepared;
}

Texture::Texture(int width, int height, std::vector<Pixel> topDownRows)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
    topDownRows.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    m_pixels = StoreOf(std::move(topDownRows));
}

std::shared_ptr<Texture> Texture::Make(int width, int height) {
    return std::make_shared<Texture>(width, height, std::vector<Pixel>{});
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, int density) {
    const auto size = PngSize(file);
    if (!size || density < 1 || size->width % density != 0 || size->height % density != 0) {
        return nullptr;
    }
    PrepareDecoders();
    auto texture = std::make_shared<Texture>(0, 0, std::vector<Pixel>{});
    texture->m_width = size->width / density;
    texture->m_height = size->height / density;
    texture->m_density = density;
    texture->m_file = file;
    texture->m_decoding =
        std::async(kThreads ? std::launch::async : std::launch::deferred, DecodeFile, file, *size);
    return texture;
}

void Texture::Take(Decoded decoded) const {
    if (decoded.pixels.count == 0) {
        LogError("Cannot decode the picture " + m_file.string() + ": " + decoded.error);
        decoded.pixels =
            StoreOf(std::vector<Pixel>(static_cast<std::size_t>(StoredWidth()) * StoredHeight()));
        decoded.opaque = false;
    }
    m_pixels = std::move(decoded.pixels);
    m_opaque = decoded.opaque;
}

std::span<const Pixel> Texture::Pixels() const {
    if (m_decoding.valid()) {
        Take(m_decoding.get());
    } else if (m_pixels.count == 0 && !m_file.empty()) {
        Take(DecodeFile(m_file, {StoredWidth(), StoredHeight()}));
    }
    return m_pixels.Span();
}

std::span<Pixel> Texture::WritablePixels() {
    Pixels();
    // Written pixels are no longer the file's: they stay in memory from now on.
    m_file.clear();
    m_opaque = false;
    ++m_version;
    return m_pixels.Span();
}

bool Texture::Opaque() const {
    // Kept when the copy goes: asking never decodes the file again.
    if (m_decoding.valid()) {
        Take(m_decoding.get());
    }
    return m_opaque;
}

std::size_t Texture::Uploaded() const {
    if (m_readable || m_file.empty() || m_decoding.valid()) {
        return 0;
    }
    const std::size_t bytes = m_pixels.count * sizeof(Pixel);
    m_pixels = {};
    return bytes;
}

std::size_t Texture::Index(int x, int y) const {
    const int row = StoredHeight() - 1 - y;
    return static_cast<std::size_t>(row) * StoredWidth() + x;
}

// A pixel is the density-by-density block of stored pixels it covers. Its colour is weighted by
// alpha, so the transparent pixels around an edge do not darken it.
Pixel Texture::Read(std::span<const Pixel> pixels, int x, int y) const {
    if (m_density == 1) {
        return pixels[Index(x, y)];
    }
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    unsigned a = 0;
    for (int dy = 0; dy < m_density; ++dy) {
        for (int dx = 0; dx < m_density; ++dx) {
            const Pixel& p = pixels[Index(x * m_density + dx, y * m_density + dy)];
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            a += p.a;
        }
    }
    if (a == 0) {
        return {};
    }
    const unsigned count = static_cast<unsigned>(m_density * m_density);
    auto channel = [a](unsigned sum) { return static_cast<std::uint8_t>((sum + a / 2) / a); };
    return {channel(r), channel(g), channel(b), static_cast<std::uint8_t>((a + count / 2) / count)};
}

void Texture::Write(std::span<Pixel> pixels, int x, int y, Pixel pixel) {
    for (int dy = 0; dy < m_density; ++dy) {
        for (int dx = 0; dx < m_density; ++dx) {
            pixels[Index(x * m_density + dx, y * m_density + dy)] = pixel;
        }
    }
}

Pixel Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    return Read(Pixels(), x, y);
}

void Texture::SetPixel(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    Write(WritablePixels(), x, y, pixel);
}

std::vector<Pixel> Texture::GetPixels(int x, int y, int width, int height) const {
    const std::span<const Pixel> pixels = Pixels();
    std::vector<Pixel> block;
    block.reserve(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int px = x + col;
            const int py = y + row;
            const bool inside = px >= 0 && py >= 0 && px < m_width && py < m_height;
            block.push_back(inside ? Read(pixels, px, py) : Pixel{});
        }
    }
    return block;
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const Pixel> pixels) {
    const std::span<Pixel> mine = WritablePixels();
    std::size_t next = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width && next < pixels.size(); ++col, ++next) {
            const int px = x + col;
            const int py = y + row;
            if (px >= 0 && py >= 0 && px < m_width && py < m_height) {
                Write(mine, px, py, pixels[next]);
            }
        }
    }
}

std::optional<std::pair<int, int>> PictureFileSize(const std::filesystem::path& file) {
    const auto size = PngSize(file);
    if (!size) {
        return std::nullopt;
    }
    return std::pair{size->width, size->height};
}

} // namespace engine
