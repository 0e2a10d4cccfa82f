// Cooked pictures are stored the way the game decodes fastest: every row unfiltered, so the
// decoder only inflates (a Paeth-filtered row is undone pixel by pixel). The cook's rewriting
// keeps every pixel: a picture written with libpng's own filters comes back the same.

#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>

namespace {

const std::filesystem::path kRoot(LO_CONTENT_DIR);

// PNG stores its integers most significant byte first: 00 00 01 2C gives 300. Each byte is widened
// before its shift, since a byte of 0x80 or more shifted left by 24 would not fit a signed int.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The filter byte of every row of an 8-bit, non-interlaced PNG; empty when it cannot be read.
std::vector<unsigned char> RowFilters(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    std::vector<unsigned char> deflated;
    // Chunks start after the 8-byte signature, and each spends 12 bytes besides its data: length,
    // type and checksum, 4 each. A file that did not open gives no bytes, so the loop is skipped
    // and channels stays 0, which ends in the empty result.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = BigEndian(&bytes[at]);
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const unsigned char* data = &bytes[at + 8];
        if (at + 12 + length > bytes.size()) {
            return {};
        }
        if (type == "IHDR") {
            width = BigEndian(data);
            height = BigEndian(data + 4);
            // Colour types 6, 2 and 0 are RGBA, RGB and grey. Any other, such as a palette, gets 0
            // channels and is refused before inflating.
            channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : data[9] == 0 ? 1 : 0;
            if (data[8] != 8 || data[12] != 0) {
                return {};
            }
        } else if (type == "IDAT") {
            // The IDAT chunks together hold one zlib stream that may be cut at any byte, so they
            // are joined before inflating.
            deflated.insert(deflated.end(), data, data + length);
        }
        at += 12 + length;
    }
    // A row is one filter byte and then its pixels: 37 pixels make 149 bytes in RGBA and 112 in
    // RGB.
    const std::size_t stride = 1 + std::size_t{width} * channels;
    std::vector<unsigned char> rows(stride * height);
    // uncompress takes the capacity in size and leaves the number of bytes written there. Fewer
    // than expected means rows are missing, so that is refused too.
    uLongf size = rows.size();
    if (channels == 0 || uncompress(rows.data(), &size, deflated.data(), deflated.size()) != Z_OK ||
        size != rows.size()) {
        return {};
    }
    std::vector<unsigned char> filters;
    for (std::uint32_t y = 0; y < height; ++y) {
        filters.push_back(rows[y * stride]);
    }
    return filters;
}

TEST(PictureStore, EveryCookedPictureHasItsRowsUnfiltered) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++pictures;
        const auto filters = RowFilters(entry.path());
        ASSERT_FALSE(filters.empty()) << entry.path() << " cannot be read";
        EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), std::ssize(filters))
            << entry.path();
    }
    // Without this an empty content folder would pass, as the loop would check nothing.
    EXPECT_GT(pictures, 0) << "no cooked pictures in " << kRoot;
}

// Noise with see-through parts, and an opaque picture: libpng filters both rows its own way.
TEST(PictureStore, RewritingAPictureKeepsEveryPixel) {
    TempFolder folder;
    std::mt19937 noise(11);
    for (const bool alpha : {true, false}) {
        const auto file = folder.Path() / (alpha ? "rgba.png" : "rgb.png");
        SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(
            0, 37, 23, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(made, nullptr);
        auto* bytes = static_cast<unsigned char*>(made->pixels);
        // Every seventh byte is noise from a fixed seed, the same on each run; the others climb by
        // one every 40 bytes.
        for (int i = 0; i < made->pitch * made->h; ++i) {
            bytes[i] = static_cast<unsigned char>(i % 7 == 0 ? noise() : i / 40);
        }
        ASSERT_EQ(IMG_SavePNG(made, file.c_str()), 0);
        const std::string command = std::string("'") + LO_COOK_PYTHON + "' -c \"import sys; " +
                                    "sys.path.insert(0, '" + LO_SOURCE_DIR + "/tools/cook'); " +
                                    "from cooklib import png_store; " +
                                    "png_store.store_for_decoding('" + file.string() + "')\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto filters = RowFilters(file);
        ASSERT_EQ(filters.size(), 23U);
        EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), 23);
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // IMG_Load chooses the pixel format itself, so the picture is brought back to the format
        // it was made in before bytes are compared.
        SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, made->format->format, 0);
        ASSERT_NE(back, nullptr);
        for (int y = 0; y < made->h; ++y) {
            // Only the pixel bytes of a row are compared, 148 for RGBA and 111 for RGB, because
            // the pitches may differ and row-end padding is not part of the picture.
            ASSERT_EQ(std::memcmp(static_cast<unsigned char*>(made->pixels) + y * made->pitch,
                                  static_cast<unsigned char*>(back->pixels) + y * back->pitch,
                                  static_cast<std::size_t>(made->w * made->format->BytesPerPixel)),
                      0)
                << (alpha ? "RGBA" : "RGB") << " row " << y;
        }
        SDL_FreeSurface(back);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(made);
    }
}

} // namespace
