#include "engine/draw/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// 8-bit channels packed as SDL's RGBA32 words are; weights from 0 to 256.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((a & 0x00ff00ffU) * v + (b & 0x00ff00ffU) * w) >> 8) & 0x00ff00ffU;
    const std::uint32_t ag =
        (((a >> 8) & 0x00ff00ffU) * v + ((b >> 8) & 0x00ff00ffU) * w) & 0xff00ff00U;
    return rb | ag;
}

// A block of 32-bit pixels, rows from the top; clear outside.
struct Pixels {
    const std::uint8_t* rows = nullptr;
    int pitch = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    std::uint32_t At(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) {
            return 0;
        }
        return Load(rows + static_cast<std::ptrdiff_t>(py + y) * pitch + (px + x) * 4);
    }
    static std::uint32_t Load(const std::uint8_t* at) {
        std::uint32_t v = 0;
        std::memcpy(&v, at, 4);
        return v;
    }
    // The four pixels from (px, py) right and down; inside or not.
    std::array<std::uint32_t, 4> Square(int px, int py) const {
        if (px >= 0 && py >= 0 && px + 1 < width && py + 1 < height) {
            const std::uint8_t* at =
                rows + static_cast<std::ptrdiff_t>(py + y) * pitch + (px + x) * 4;
            return {Load(at), Load(at + 4), Load(at + pitch), Load(at + pitch + 4)};
        }
        return {At(px, py), At(px + 1, py), At(px, py + 1), At(px + 1, py + 1)};
    }
};

// Where an output pixel's centre falls in the source, in source pixels: u along its rows, v down
// its columns, both affine in the output pixel.
struct Mapping {
    double u0 = 0;
    double v0 = 0;
    double ux = 0; // per output pixel to the right
    double vx = 0;
    double uy = 0; // per output pixel down
    double vy = 0;
};

// The quad's corners o (bottom-left, bottom-right, top-right, top-left on the output) carry the
// source's corners; box is the output pixel at the copy's top-left.
std::optional<Mapping> MapOf(const std::array<Vec2, 4>& o, const SDL_Rect& source, SDL_Point box) {
    const double ax = o[1].x - o[0].x;
    const double ay = o[1].y - o[0].y;
    const double bx = o[3].x - o[0].x;
    const double by = o[3].y - o[0].y;
    const double det = ax * by - ay * bx;
    if (std::abs(det) < 1e-9) {
        return std::nullopt;
    }
    // (s, t): fractions along the bottom edge and up the left one.
    const double sx = by / det;
    const double sy = -bx / det;
    const double tx = -ay / det;
    const double ty = ax / det;
    const double px = box.x + 0.5 - o[0].x;
    const double py = box.y + 0.5 - o[0].y;
    Mapping m;
    m.u0 = (sx * px + sy * py) * source.w;
    m.ux = sx * source.w;
    m.uy = sy * source.w;
    // The bottom edge is the source's last row.
    m.v0 = (1.0 - (tx * px + ty * py)) * source.h;
    m.vx = -tx * source.h;
    m.vy = -ty * source.h;
    return m;
}

// Samples the source bilinearly between pixel centres into each output pixel.
void Turn(const Pixels& source, const Mapping& m, std::uint8_t* out, int pitch, int width,
          int height) {
    constexpr double kOne = 65536.0;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
        // Fixed point 16.16, from pixel centres.
        auto u = static_cast<std::int64_t>(std::floor((m.u0 + m.uy * y - 0.5) * kOne));
        auto v = static_cast<std::int64_t>(std::floor((m.v0 + m.vy * y - 0.5) * kOne));
        const auto du = static_cast<std::int64_t>(std::llround(m.ux * kOne));
        const auto dv = static_cast<std::int64_t>(std::llround(m.vx * kOne));
        for (int x = 0; x < width; ++x, u += du, v += dv) {
            const int sx = static_cast<int>(u >> 16);
            const int sy = static_cast<int>(v >> 16);
            if (sx < -1 || sy < -1 || sx >= source.width || sy >= source.height) {
                row[x] = 0;
                continue;
            }
            const auto wx = static_cast<std::uint32_t>((u >> 8) & 0xff);
            const auto wy = static_cast<std::uint32_t>((v >> 8) & 0xff);
            const auto [c00, c01, c10, c11] = source.Square(sx, sy);
            if ((c00 | c01 | c10 | c11) == 0) {
                row[x] = 0;
                continue;
            }
            row[x] = Mix(Mix(c00, c01, wx), Mix(c10, c11, wx), wy);
        }
    }
}

} // namespace

std::optional<TurnedCopies::Copy> TurnedCopies::CopyOf(SDL_Renderer* renderer,
                                                       TextureUploads& uploads,
                                                       const DrawCommand& command,
                                                       const CanvasView& view) {
    std::array<Vec2, 4> o;
    std::array<float, 8> corners{};
    for (std::size_t i = 0; i < 4; ++i) {
        o[i] = view.CanvasToOutput(command.quad[i]);
        corners[2 * i] = o[i].x;
        corners[2 * i + 1] = o[i].y;
    }
    const Placement placed = Place(command, view);
    const SDL_Rect& source = placed.pixels;
    const int outW = static_cast<int>(view.output.x);
    const int outH = static_cast<int>(view.output.y);
    const Key key{command.texture.get(),
                  command.version,
                  source.x,
                  source.y,
                  source.w,
                  source.h,
                  corners,
                  outW,
                  outH};
    Entry& entry = m_copies[key];
    if (entry.owner.lock() != command.texture) {
        entry = {command.texture, nullptr, {}, 0};
    }
    entry.frame = m_frame;
    if (entry.texture) {
        return Copy{entry.texture.get(), entry.at};
    }
    const auto [left, right] = std::minmax({o[0].x, o[1].x, o[2].x, o[3].x});
    const auto [top, bottom] = std::minmax({o[0].y, o[1].y, o[2].y, o[3].y});
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(outH, static_cast<int>(std::ceil(bottom)));
    const auto map = MapOf(o, source, {x0, y0});
    SDL_Texture* picture = uploads.Of(renderer, command.texture);
    void* read = nullptr;
    int readPitch = 0;
    if (x1 <= x0 || y1 <= y0 || !map || !picture ||
        SDL_LockTexture(picture, nullptr, &read, &readPitch) != 0) {
        m_copies.erase(key);
        return std::nullopt;
    }
    SDL_UnlockTexture(picture); // the software renderer's lock is the surface itself
    entry.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, x1 - x0, y1 - y0));
    void* write = nullptr;
    int writePitch = 0;
    if (!entry.texture || SDL_LockTexture(entry.texture.get(), nullptr, &write, &writePitch) != 0) {
        m_copies.erase(key);
        return std::nullopt;
    }
    const Pixels pixels{
        static_cast<const std::uint8_t*>(read), readPitch, source.x, source.y, source.w, source.h};
    Turn(pixels, *map, static_cast<std::uint8_t*>(write), writePitch, x1 - x0, y1 - y0);
    SDL_UnlockTexture(entry.texture.get());
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.at = {x0, y0, x1 - x0, y1 - y0};
    return Copy{entry.texture.get(), entry.at};
}

void TurnedCopies::EndFrame() {
    std::erase_if(m_copies, [this](const auto& entry) { return entry.second.frame != m_frame; });
    ++m_frame;
}

} // namespace engine
