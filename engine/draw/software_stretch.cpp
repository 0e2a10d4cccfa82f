#include "engine/draw/software_stretch.h"

#include "engine/draw/linear_stretch.h"
#include "engine/draw/png_row_reader.h"
#include "engine/draw/sdl_handles.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

// On a little-endian machine the bytes of these words are RGBA32's with red and blue swapped.
bool SwapsRedAndBlue(Uint32 format) {
    return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
           (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
}

// Swaps the first and third bytes of each of count pixels from pixel on.
void SwapRedAndBlue(std::uint8_t* pixel, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: the green and alpha bytes stay, the other two change places.
    const __m128i stay = _mm_set1_epi32(static_cast<int>(0xff00ff00U));
    const __m128i lowByte = _mm_set1_epi32(0xff);
    for (; x + 4 <= count; x += 4, pixel += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
        const __m128i toThird = _mm_slli_epi32(_mm_and_si128(v, lowByte), 16);
        const __m128i toFirst = _mm_and_si128(_mm_srli_epi32(v, 16), lowByte);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                         _mm_or_si128(_mm_and_si128(v, stay), _mm_or_si128(toThird, toFirst)));
    }
#endif
    for (; x < count; ++x, pixel += 4) {
        std::swap(pixel[0], pixel[2]);
    }
}

void SwapRedAndBlue(SDL_Surface* surface, const SDL_Rect& box) {
    auto* rows = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = box.y; y < box.y + box.h; ++y) {
        SwapRedAndBlue(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch + box.x * 4, box.w);
    }
}

bool Inside(const SDL_Rect& box, const SDL_Surface& surface) {
    return box.x >= 0 && box.y >= 0 && box.x + box.w <= surface.w && box.y + box.h <= surface.h;
}

// The software renderer's copy, between surfaces of one format: 1:1 a plain blit; scaled within
// the output a linear stretch; scaled past its edges, a stretch into a surface of the target's
// size that is then blitted, clipped.
bool Copy(SDL_Surface* from, const SDL_Rect& source, SDL_Rect at, SDL_Surface* into) {
    if (source.w == at.w && source.h == at.h) {
        return SDL_BlitSurface(from, &source, into, &at) == 0;
    }
    if (Inside(at, *into)) {
        return SDL_SoftStretchLinear(from, &source, into, &at) == 0;
    }
    const sdl::SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, from->format->format));
    if (!scaled || SDL_SoftStretchLinear(from, &source, scaled.get(), nullptr) != 0) {
        return false;
    }
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_NONE);
    return SDL_BlitSurface(scaled.get(), nullptr, into, &at) == 0;
}

// The last two rows read from a picture, as a stretch moving down it wants them.
class RowWindow {
public:
    explicit RowWindow(PngRowReader& reader) : m_reader(reader) {
        for (auto& row : m_rows) {
            row.resize(static_cast<std::size_t>(reader.Width()));
        }
    }
    // Reads on until row is the last one read; false when the file fails first.
    bool ReadTo(int row) {
        while (m_last < row) {
            if (!m_reader.ReadRow(m_rows[static_cast<std::size_t>(m_last + 1) % 2])) {
                return false;
            }
            ++m_last;
        }
        return true;
    }
    // One of the last two rows read.
    std::span<const Pixel> Row(int row, int from) const {
        return std::span<const Pixel>(m_rows[static_cast<std::size_t>(row) % 2])
            .subspan(static_cast<std::size_t>(from));
    }

private:
    PngRowReader& m_reader;
    std::array<std::vector<Pixel>, 2> m_rows;
    int m_last = -1;
};

} // namespace

bool SoftwareStretch(SDL_Surface* from, SDL_Rect source, SDL_FRect target, SDL_Surface* into) {
    const Uint32 format = into->format->format;
    const bool swapped = SwapsRedAndBlue(format);
    if (from->format->format != SDL_PIXELFORMAT_RGBA32 ||
        (!swapped && format != SDL_PIXELFORMAT_RGBA32)) {
        return false;
    }
    // What SDL_RenderCopyF keeps of the source and the target.
    const SDL_Rect picture{0, 0, from->w, from->h};
    const SDL_FRect output{0, 0, static_cast<float>(into->w), static_cast<float>(into->h)};
    if (!SDL_IntersectRect(&source, &picture, &source) || !SDL_HasIntersectionF(&target, &output)) {
        return true;
    }
    const SDL_Rect at = SoftwareTarget(target);
    if (at.w <= 0 || at.h <= 0) {
        return true;
    }
    // Channels are stretched one by one, so a surface whose words hold the same bytes in
    // another order is drawn as RGBA32 and its red and blue swapped back after.
    const sdl::SurfacePtr bytes(SDL_CreateRGBSurfaceWithFormatFrom(
        into->pixels, into->w, into->h, 32, into->pitch, SDL_PIXELFORMAT_RGBA32));
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(from, &blend);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    const bool drawn = bytes && Copy(from, source, at, bytes.get());
    SDL_SetSurfaceBlendMode(from, blend);
    const SDL_Rect whole{0, 0, into->w, into->h};
    SDL_Rect written{};
    if (drawn && swapped && SDL_IntersectRect(&at, &whole, &written)) {
        SwapRedAndBlue(into, written);
    }
    return drawn;
}

std::optional<std::vector<Pixel>> StretchRows(PngRowReader& reader, SDL_Rect source,
                                              SDL_FRect target, int width, int height,
                                              std::string& error) {
    std::vector<Pixel> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           Pixel{0, 0, 0, 255});
    // What SoftwareStretch keeps of the source and the target.
    const SDL_Rect picture{0, 0, reader.Width(), reader.Height()};
    const SDL_FRect output{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (!SDL_IntersectRect(&source, &picture, &source) || !SDL_HasIntersectionF(&target, &output)) {
        return out;
    }
    const SDL_Rect at = SoftwareTarget(target);
    if (at.w <= 0 || at.h <= 0) {
        return out;
    }
    const bool oneToOne = source.w == at.w && source.h == at.h;
    if (!oneToOne && (source.w < 2 || source.h < 2)) {
        error = "a block of less than 2 pixels a side is not stretched";
        return std::nullopt;
    }
    const LinearStretch plan(source.w, source.h, at.w, at.h);
    RowWindow rows(reader);
    std::vector<Pixel> scratch(static_cast<std::size_t>(at.w));
    // The target's columns inside the output: a target past its edges is drawn whole and
    // cut, as the software renderer's scratch surface is.
    const int left = std::max(at.x, 0);
    const int right = std::min(at.x + at.w, width);
    for (int t = 0; t < at.h && at.y + t < height; ++t) {
        const LinearStretch::Rows from = oneToOne ? LinearStretch::Rows{t, t, 0} : plan.RowsOf(t);
        if (at.y + t < 0 || left >= right) {
            continue;
        }
        if (!rows.ReadTo(source.y + from.second)) {
            error = reader.Error();
            return std::nullopt;
        }
        std::span<const Pixel> drawn = rows.Row(source.y + from.first, source.x);
        if (!oneToOne) {
            plan.StretchRow(drawn, rows.Row(source.y + from.second, source.x), from.weight,
                            scratch);
            drawn = scratch;
        }
        std::copy_n(drawn.begin() + (left - at.x), right - left,
                    out.begin() + static_cast<std::ptrdiff_t>(at.y + t) * width + left);
    }
    return out;
}

bool ToOutputBytes(std::span<Pixel> rows, Uint32 format) {
    if (SwapsRedAndBlue(format)) {
        SwapRedAndBlue(reinterpret_cast<std::uint8_t*>(rows.data()), static_cast<int>(rows.size()));
        return true;
    }
    return format == SDL_PIXELFORMAT_RGBA32;
}

SDL_Rect SoftwareTarget(const SDL_FRect& target) {
    return {static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
            static_cast<int>(target.h)};
}

} // namespace engine
