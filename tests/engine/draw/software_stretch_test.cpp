// The background layer's stretch straight from a picture's pixels must draw what SDL's software
// renderer draws copying the picture's upload, pixel for pixel, into each window format it
// writes, wherever the target falls; and so must the stretch of a picture read row by row from
// its file, for the files the row reader takes.

#include "tests/support/run_helpers.h"

#include "engine/draw/png_row_reader.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/software_stretch.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Each output here has this size, and the cases' targets are placed against it: a target starting
// at x 70 lies wholly past the right edge at 64.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// An opaque RGBA32 picture whose neighbouring pixels all differ.
sdl::SurfacePtr Picture() {
    // Filled below as one run of words, which works because 32-bit rows need no padding: 37 * 4 =
    // 148 bytes, already a multiple of four.
    sdl::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32));
    auto* words = static_cast<std::uint32_t*>(picture->pixels);
    std::uint32_t seed = 7;
    for (int i = 0; i < picture->w * picture->h; ++i) {
        // Unsigned arithmetic wraps, so each run gets the same picture. From 7 the first value is
        // 7 * 1103515245 + 12345 modulo 2^32 = 0xCC6C5534, stored with full alpha as 0xFF6C5534.
        seed = seed * 1103515245U + 12345U;
        words[i] = seed | 0xff000000U; // alpha is the last byte of an RGBA32 word
    }
    return picture;
}

sdl::SurfacePtr BlackOutput(Uint32 format) {
    sdl::SurfacePtr output(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    // Both drawings being compared start from the same opaque black, so the pixels a target leaves
    // uncovered must match too.
    SDL_FillRect(output.get(), nullptr, SDL_MapRGBA(output->format, 0, 0, 0, 255));
    return output;
}

// The output's pixels as RGBA32 words.
std::vector<std::uint32_t> Rgba(SDL_Surface* output) {
    // One common format lets outputs with different byte orders be compared word for word. The
    // count is fixed, so the surface passed in must be kWidth by kHeight.
    const sdl::SurfacePtr rgba = sdl::ToRgba(output);
    const auto* words = static_cast<const std::uint32_t*>(rgba->pixels);
    return {words, words + kWidth * kHeight};
}

// What the software renderer draws copying the picture's upload, unblended, linearly scaled.
std::vector<std::uint32_t> Rendered(SDL_Surface* picture, Uint32 format, const SDL_Rect& source,
                                    const SDL_FRect& target) {
    // The renderer draws into the output and the upload belongs to the renderer, so they are
    // declared in this order and leave scope in reverse, the output last.
    const sdl::SurfacePtr output = BlackOutput(format);
    const sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(output.get()));
    const sdl::TexturePtr upload(SDL_CreateTextureFromSurface(renderer.get(), picture));
    SDL_SetTextureScaleMode(upload.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(upload.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer.get(), upload.get(), &source, &target);
    // SDL may hold draw commands back in a queue; without the flush the output could be read while
    // still black.
    SDL_RenderFlush(renderer.get());
    return Rgba(output.get());
}

// The source is in whole picture pixels, the target in output pixels that may be fractional.
// Either may reach outside its surface.
struct StretchCase {
    const char* name;
    SDL_Rect source;
    SDL_FRect target;
};

// The edges are chosen by arithmetic. The target past every edge runs from -10.5 to 79.7 across
// and from -7.3 to 63.6 down, around a 64 by 48 output. The source block at 30, 20 asks for 20 by
// 20 pixels where only 7 by 9 exist. The two-thirds case is 37 * 2/3 = 24.67 by 29 * 2/3 = 19.33.
constexpr StretchCase kCases[] = {
    {"scaled down inside the output", {0, 0, 37, 29}, {3.6F, 2.2F, 30.7F, 21.9F}},
    {"scaled up past every edge", {0, 0, 37, 29}, {-10.5F, -7.3F, 90.2F, 70.9F}},
    {"past the right and bottom edges", {0, 0, 37, 29}, {40.2F, 30.1F, 50.0F, 40.0F}},
    {"a part of the picture over the whole output", {4, 3, 20, 15}, {0, 0, 64, 48}},
    {"a source block reaching past the picture", {30, 20, 20, 20}, {5, 5, 30, 30}},
    {"one to one at a fraction of a pixel", {0, 0, 37, 29}, {5.9F, 4.1F, 37.0F, 29.0F}},
    {"thinner than a pixel", {0, 0, 37, 29}, {10.0F, 10.0F, 0.6F, 20.0F}},
    {"off the output", {0, 0, 37, 29}, {70.0F, 0.0F, 10.0F, 10.0F}},
    {"to two thirds, as a 1280x720 window draws the canvas",
     {0, 0, 37, 29},
     {0, 0, 24.67F, 19.33F}},
};

// The picture written as a file: 8-bit RGB (its alpha is opaque), or in another layout (a
// palette of its first four colours).
std::filesystem::path WritePicture(SDL_Surface* picture, const std::filesystem::path& file,
                                   png_uint_32 format = PNG_FORMAT_RGB) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture->w);
    image.height = static_cast<png_uint_32>(picture->h);
    image.format = format;
    const auto* pixels = static_cast<const Pixel*>(picture->pixels);
    const bool paletted = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < picture->w * picture->h; ++i) {
        const Pixel& p = pixels[i];
        if (paletted) {
            // A paletted file does not show the picture: pixel 5 just gets entry 5 % 4 = 1. That
            // is enough for a test that asks only whether the layout is refused.
            bytes.push_back(static_cast<std::uint8_t>(i % 4));
        } else if (format == PNG_FORMAT_GRAY) {
            bytes.push_back(p.r);
        } else {
            bytes.insert(bytes.end(), {p.r, p.g, p.b});
            if (format == PNG_FORMAT_RGBA) {
                bytes.push_back(p.a);
            }
        }
    }
    for (int i = 0; paletted && i < 4; ++i) {
        // Three bytes an entry, as an RGB colour map is laid out; a map with alpha would need
        // four.
        palette.insert(palette.end(), {pixels[i].r, pixels[i].g, pixels[i].b});
    }
    image.colormap_entries = paletted ? 4 : 0;
    // A row stride of 0 tells libpng that the rows are packed without padding. A failed write is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0,
                                      paletted ? palette.data() : nullptr),
              0)
        << image.message;
    return file;
}

// RGBA32 rows as words.
std::vector<std::uint32_t> Words(const std::vector<Pixel>& rows) {
    std::vector<std::uint32_t> words(rows.size());
    static_assert(sizeof(Pixel) == sizeof(std::uint32_t));
    std::memcpy(words.data(), rows.data(), rows.size() * sizeof(Pixel));
    return words;
}

TEST(SoftwareStretchTest, DrawsWhatTheSoftwareRendererDrawsFromAnUpload) {
    const sdl::SurfacePtr picture = Picture();
    for (const Uint32 format :
         {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const StretchCase& c : kCases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.name);
            // A fresh output for each case, or pixels left by the previous target would show
            // around a smaller one.
            const sdl::SurfacePtr output = BlackOutput(format);
            ASSERT_TRUE(SoftwareStretch(picture.get(), c.source, c.target, output.get()));
            EXPECT_EQ(Rgba(output.get()), Rendered(picture.get(), format, c.source, c.target));
        }
    }
}

TEST(SoftwareStretchTest, ThePictureReadRowByRowFromItsFileDrawsTheSame) {
    const testing_support::TempFolder folder;
    const sdl::SurfacePtr picture = Picture();
    const auto file = WritePicture(picture.get(), folder.Path() / "picture.png");
    for (const StretchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        // Opened anew for each case, so that no case depends on how far an earlier one read.
        std::optional<PngRowReader> reader = PngRowReader::Open(file, refusal);
        ASSERT_TRUE(reader) << refusal;
        std::string error;
        // The result is the whole output, not just the target's part: a target off the output must
        // still succeed and give 64 * 48 opaque black pixels.
        const auto rows = StretchRows(*reader, c.source, c.target, kWidth, kHeight, error);
        ASSERT_TRUE(rows) << error;
        EXPECT_EQ(Words(*rows),
                  Rendered(picture.get(), SDL_PIXELFORMAT_RGBA32, c.source, c.target));
    }
}

// Only files whose rows read as the whole decoder reads them are taken; a damaged one fails
// when its rows are read, with the reason.
TEST(SoftwareStretchTest, TheRowReaderTakesOnlyPlainRgbFilesAndReportsDamage) {
    const testing_support::TempFolder folder;
    const sdl::SurfacePtr picture = Picture();
    struct Refused {
        const char* name;
        png_uint_32 format;
    };
    for (const Refused& c :
         {Refused{"rgba.png", PNG_FORMAT_RGBA}, Refused{"grey.png", PNG_FORMAT_GRAY},
          Refused{"palette.png", PNG_FORMAT_RGB_COLORMAP}}) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        EXPECT_FALSE(PngRowReader::Open(
            WritePicture(picture.get(), folder.Path() / c.name, c.format), refusal));
        // A refusal must say why, since the caller has nothing else to report.
        EXPECT_FALSE(refusal.empty());
    }
    std::string refusal;
    EXPECT_FALSE(PngRowReader::Open(folder.Path() / "missing.png", refusal));
    EXPECT_EQ(refusal, "cannot open it");

    const auto good = WritePicture(picture.get(), folder.Path() / "good.png");
    std::string bytes(std::filesystem::file_size(good), '\0');
    std::ifstream(good, std::ios::binary).read(bytes.data(), static_cast<long>(bytes.size()));
    // The name takes four bytes, so + 6 is the third byte of the chunk's data, just past the
    // two-byte zlib header. The file keeps its length, its header and its end chunk, so opening
    // succeeds and the damage shows only when rows are decoded.
    const std::size_t data = bytes.find("IDAT") + 6;
    bytes[data] = static_cast<char>(bytes[data] ^ 0x5A);
    const auto damaged = folder.Path() / "damaged.png";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the reader opens the file.
    std::ofstream(damaged, std::ios::binary) << bytes;
    std::optional<PngRowReader> reader = PngRowReader::Open(damaged, refusal);
    ASSERT_TRUE(reader) << "its header is sound";
    std::string error;
    EXPECT_FALSE(StretchRows(*reader, {0, 0, 37, 29}, {0, 0, 64, 48}, kWidth, kHeight, error));
    EXPECT_FALSE(error.empty());
}

TEST(SoftwareStretchTest, RefusesAnOutputFormatWithOtherBytesAndDrawsNothing) {
    const sdl::SurfacePtr picture = Picture();
    const sdl::SurfacePtr output = BlackOutput(SDL_PIXELFORMAT_RGB565);
    // Taken before the call and compared after it, so a refusal that comes after some pixels were
    // written would fail too.
    const std::vector<std::uint32_t> before = Rgba(output.get());
    EXPECT_FALSE(SoftwareStretch(picture.get(), {0, 0, 37, 29}, {0, 0, 64, 48}, output.get()));
    EXPECT_EQ(Rgba(output.get()), before);
}

} // namespace
} // namespace engine
