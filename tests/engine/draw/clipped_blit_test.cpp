// Why partial redraws cannot simply clip: SDL's software renderer rounds the source rectangle
// of a clipped scaled blit again after clipping, so the pixels it draws inside a clip rectangle
// are not the pixels the same blit draws there unclipped. Unscaled copies clip exactly, and so
// do rotated and mirrored ones (they are scaled into a scratch surface first and copied 1:1).
// When this stops holding in a later SDL, the renderer's guard against it (growing the redrawn
// area around every scaled quad it touches) could go.

#include "engine/draw/sdl_handles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kOutput = 256;

// A picture whose every pixel differs from its neighbours, so a shifted sample shows.
sdl::SurfacePtr Noise(int w, int h) {
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    std::uint32_t seed = 12345;
    for (int i = 0; i < w * h * 4; ++i) {
        seed = seed * 1664525U + 1013904223U;
        px[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(seed >> 24);
    }
    return s;
}

struct Blit {
    const char* what;
    SDL_FRect target;
    double angle;
    SDL_RendererFlip flip;
};

// Draws the picture once into a black output, clipped to `clip` when given; the pixels.
std::vector<std::uint32_t> Draw(const Blit& blit, const SDL_Rect* clip, SDL_ScaleMode mode) {
    sdl::SurfacePtr output(
        SDL_CreateRGBSurfaceWithFormat(0, kOutput, kOutput, 32, SDL_PIXELFORMAT_RGBA32));
    sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(output.get()));
    const sdl::SurfacePtr picture = Noise(37, 29);
    sdl::TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
    SDL_SetTextureScaleMode(texture.get(), mode);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    SDL_RenderSetClipRect(renderer.get(), clip);
    SDL_RenderCopyExF(renderer.get(), texture.get(), nullptr, &blit.target, blit.angle, nullptr,
                      blit.flip);
    SDL_RenderFlush(renderer.get());
    const auto* px = static_cast<const std::uint32_t*>(output->pixels);
    return {px, px + kOutput * kOutput};
}

// Pixels inside the clip rectangle that differ between the clipped and the unclipped draw.
int Differences(const Blit& blit, SDL_Rect clip, SDL_ScaleMode mode) {
    const auto whole = Draw(blit, nullptr, mode);
    const auto clipped = Draw(blit, &clip, mode);
    int differ = 0;
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        for (int x = clip.x; x < clip.x + clip.w; ++x) {
            differ += whole[y * kOutput + x] != clipped[y * kOutput + x] ? 1 : 0;
        }
    }
    return differ;
}

// Clip rectangles that cut the picture at various fractional points of its source.
constexpr SDL_Rect kClips[] = {
    {60, 0, 196, 256}, {0, 71, 256, 185}, {93, 88, 100, 100}, {0, 0, 101, 256}, {77, 0, 9, 256}};

constexpr Blit kScaled{"scaled", {20.3F, 30.6F, 173.0F, 131.0F}, 0.0, SDL_FLIP_NONE};

TEST(ClippedBlitTest, AClippedScaledBlitDrawsOtherPixelsThanTheWholeBlit) {
    for (const SDL_ScaleMode mode : {SDL_ScaleModeNearest, SDL_ScaleModeLinear}) {
        int differ = 0;
        for (const SDL_Rect& clip : kClips) {
            differ += Differences(kScaled, clip, mode);
        }
        EXPECT_GT(differ, 0) << "scale mode " << mode
                             << ": clipped scaled blits now match; the guard may go";
    }
}

TEST(ClippedBlitTest, UnscaledRotatedAndMirroredBlitsClipExactly) {
    constexpr Blit kExact[] = {
        {"unscaled", {20.0F, 30.0F, 37.0F, 29.0F}, 0.0, SDL_FLIP_NONE},
        {"rotated and scaled", {40.3F, 50.6F, 173.0F, 131.0F}, 17.0, SDL_FLIP_NONE},
        {"mirrored and scaled", {20.3F, 30.6F, 173.0F, 131.0F}, 0.0, SDL_FLIP_VERTICAL},
    };
    for (const Blit& blit : kExact) {
        for (const SDL_Rect& clip : kClips) {
            EXPECT_EQ(Differences(blit, clip, SDL_ScaleModeLinear), 0)
                << blit.what << " clipped at " << clip.x << "," << clip.y << " " << clip.w << "x"
                << clip.h;
        }
    }
}

} // namespace
} // namespace engine
