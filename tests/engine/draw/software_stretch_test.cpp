// The background layer's stretch straight from a picture's pixels must draw what SDL's software
// renderer draws copying the picture's upload, pixel for pixel, into each window format it
// writes, wherever the target falls.

#include "engine/draw/sdl_handles.h"
#include "engine/draw/software_stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// An opaque RGBA32 picture whose neighbouring pixels all differ.
sdl::SurfacePtr Picture() {
    sdl::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32));
    auto* words = static_cast<std::uint32_t*>(picture->pixels);
    std::uint32_t seed = 7;
    for (int i = 0; i < picture->w * picture->h; ++i) {
        seed = seed * 1103515245U + 12345U;
        words[i] = seed | 0xff000000U; // alpha is the last byte of an RGBA32 word
    }
    return picture;
}

sdl::SurfacePtr BlackOutput(Uint32 format) {
    sdl::SurfacePtr output(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    SDL_FillRect(output.get(), nullptr, SDL_MapRGBA(output->format, 0, 0, 0, 255));
    return output;
}

// The output's pixels as RGBA32 words.
std::vector<std::uint32_t> Rgba(SDL_Surface* output) {
    const sdl::SurfacePtr rgba = sdl::ToRgba(output);
    const auto* words = static_cast<const std::uint32_t*>(rgba->pixels);
    return {words, words + kWidth * kHeight};
}

// What the software renderer draws copying the picture's upload, unblended, linearly scaled.
std::vector<std::uint32_t> Rendered(SDL_Surface* picture, Uint32 format, const SDL_Rect& source,
                                    const SDL_FRect& target) {
    const sdl::SurfacePtr output = BlackOutput(format);
    const sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(output.get()));
    const sdl::TexturePtr upload(SDL_CreateTextureFromSurface(renderer.get(), picture));
    SDL_SetTextureScaleMode(upload.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(upload.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer.get(), upload.get(), &source, &target);
    SDL_RenderFlush(renderer.get());
    return Rgba(output.get());
}

struct StretchCase {
    const char* name;
    SDL_Rect source;
    SDL_FRect target;
};

constexpr StretchCase kCases[] = {
    {"scaled down inside the output", {0, 0, 37, 29}, {3.6F, 2.2F, 30.7F, 21.9F}},
    {"scaled up past every edge", {0, 0, 37, 29}, {-10.5F, -7.3F, 90.2F, 70.9F}},
    {"past the right and bottom edges", {0, 0, 37, 29}, {40.2F, 30.1F, 50.0F, 40.0F}},
    {"a part of the picture over the whole output", {4, 3, 20, 15}, {0, 0, 64, 48}},
    {"a source block reaching past the picture", {30, 20, 20, 20}, {5, 5, 30, 30}},
    {"one to one at a fraction of a pixel", {0, 0, 37, 29}, {5.9F, 4.1F, 37.0F, 29.0F}},
    {"thinner than a pixel", {0, 0, 37, 29}, {10.0F, 10.0F, 0.6F, 20.0F}},
    {"off the output", {0, 0, 37, 29}, {70.0F, 0.0F, 10.0F, 10.0F}},
};

TEST(SoftwareStretchTest, DrawsWhatTheSoftwareRendererDrawsFromAnUpload) {
    const sdl::SurfacePtr picture = Picture();
    for (const Uint32 format :
         {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const StretchCase& c : kCases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.name);
            const sdl::SurfacePtr output = BlackOutput(format);
            ASSERT_TRUE(SoftwareStretch(picture.get(), c.source, c.target, output.get()));
            EXPECT_EQ(Rgba(output.get()), Rendered(picture.get(), format, c.source, c.target));
        }
    }
}

TEST(SoftwareStretchTest, RefusesAnOutputFormatWithOtherBytesAndDrawsNothing) {
    const sdl::SurfacePtr picture = Picture();
    const sdl::SurfacePtr output = BlackOutput(SDL_PIXELFORMAT_RGB565);
    const std::vector<std::uint32_t> before = Rgba(output.get());
    EXPECT_FALSE(SoftwareStretch(picture.get(), {0, 0, 37, 29}, {0, 0, 64, 48}, output.get()));
    EXPECT_EQ(Rgba(output.get()), before);
}

} // namespace
} // namespace engine
