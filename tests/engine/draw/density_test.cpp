// Double-density pictures: "NAME@2x" is loaded in place of NAME from the threshold scale on, yet
// reads, cuts and draws in NAME's pixels; without a good variant NAME is loaded as before.

#include "tests/support/run_helpers.h"

#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/sprite.h"
#include "engine/scene/log.h"
#include "engine/scene/resource_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <SDL_image.h>

#include <functional>

namespace engine {
namespace {

using testing_support::TempFolder;

// Any two of these differ fully in two channels and all are opaque, so a wrong quarter can't pass
// for the right one in an exact comparison.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Writes a PNG whose pixel at column x, row y (from the top) is colour(x, y).
void WritePng(const std::filesystem::path& file, int width, int height,
              const std::function<Pixel(int, int)>& colour) {
    // RGBA32 names the byte order r, g, b, a on every platform, which the cast to Pixel below
    // relies on.
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<Pixel*>(s->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Indexing by width alone works because four-byte pixels leave SDL no row padding to
            // add.
            px[y * width + x] = colour(x, y);
        }
    }
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // runs on.
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

// Quarters of a square picture, y up: bottom-left red, bottom-right green, top-left blue,
// top-right white.
void WriteQuarters(const std::filesystem::path& file, int side) {
    WritePng(file, side, side, [side](int x, int y) {
        const bool right = x >= side / 2;
        // Rows count from the top here, so the smaller y values are the upper half. Side 4 gives
        // blue and white in rows 0 and 1, side 8 in rows 0 to 3.
        const bool top = y < side / 2;
        return top ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

// Starts each test with the 4x4 picture and its sheet but no variant; a test that needs one writes
// it before loading.
class DensityTest : public ::testing::Test {
protected:
    DensityTest() {
        std::filesystem::create_directories(folder.Path() / "Planets");
        WriteQuarters(folder.Path() / "Planets/Four.png", 4);
        // Sheet rectangles are x, y, width, height with y from the top, while the loaded sprites
        // count y from the bottom.
        folder.Write("Planets/Four.sheet", "bottom 0 2 4 2\nright 2 0 2 4\n");
    }
    void WriteVariant(int side) { WriteQuarters(folder.Path() / "Planets/Four@2x.png", side); }
    // Each call uses a new store, so nothing a store holds carries over between loads. The draw
    // scale has to be set before the sheet is loaded.
    std::vector<Sprite> Load(float drawScale) {
        ResourceStore store(folder.Path());
        store.SetDrawScale(drawScale);
        return LoadSpriteSheet(store, "Planets/Four");
    }

    TempFolder folder;
};

TEST_F(DensityTest, TheVariantIsLoadedFromTheThresholdOnAndCutInTheNormalPixels) {
    WriteVariant(8);
    struct Case {
        const char* name;
        float drawScale;
        int density;
    };
    // 1.49 and 1.5 pin the threshold from both sides; 4.0 shows that density stays at 2 above it.
    const Case cases[] = {
        {"windowed 1280x720", 0.667f, 1},
        {"full HD", 1.0f, 1},
        {"2560x1440", 1.333f, 1},
        {"just below", 1.49f, 1},
        {"threshold", 1.5f, 2},
        {"4K", 2.0f, 2},
        {"beyond", 4.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sprites = Load(c.drawScale);
        ASSERT_EQ(sprites.size(), 2u);
        const Texture& texture = *sprites[0].texture;
        EXPECT_EQ(texture.Density(), c.density);
        EXPECT_EQ(texture.Width(), 4);
        EXPECT_EQ(texture.Height(), 4);
        EXPECT_EQ(texture.StoredWidth(), 4 * c.density);
        // The flip is 4 - 2 - 2 = 0. Using the variant's stored height of 8 would give 4 instead.
        EXPECT_EQ(sprites[0].rect, (Rect{0, 0, 4, 2})) << "flipped by the normal height";
        EXPECT_EQ(sprites[1].rect, (Rect{2, 0, 2, 4}));
    }
}

TEST_F(DensityTest, WithoutAVariantTheNormalPictureLoadsSilently) {
    LogCapture log;
    const auto sprites = Load(2.0f);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].texture->Density(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DensityTest, AVariantNotTwiceTheSizeIsRefusedWithOneLine) {
    // Twice the normal side of 4 is 8, so 6 is refused although it divides evenly by 2.
    WriteVariant(6);
    LogCapture log;
    // Three loads through three separate stores still give one line, so the message is not
    // repeated per store.
    for (int i = 0; i < 3; ++i) {
        const auto sprites = Load(2.0f);
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_EQ(sprites[0].texture->Density(), 1);
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.CountContaining("Planets/Four@2x is not twice the size of Planets/Four"), 1);
}

TEST_F(DensityTest, AFileThatDoesNotDivideByItsDensityIsNotLoaded) {
    WriteVariant(6);
    // A side of 4 doesn't divide by 3. The 6x6 file does divide by 2 and loads on its own, so only
    // the comparison with the normal picture rules it out.
    EXPECT_EQ(Texture::LoadFile(folder.Path() / "Planets/Four.png", 3), nullptr);
    EXPECT_NE(Texture::LoadFile(folder.Path() / "Planets/Four@2x.png", 2), nullptr);
}

// One row of two pixels at density 2: the first covers two red stored pixels over two
// transparent ones, the second red and blue in a checker.
TEST(DensityReadbackTest, APixelReadsAsTheAlphaWeightedAverageOfWhatItCovers) {
    TempFolder folder;
    const auto file = folder.Path() / "mixed@2x.png";
    WritePng(file, 4, 2, [](int x, int y) {
        if (x < 2) {
            return y == 0 ? kRed : Pixel{0, 0, 0, 0};
        }
        return (x + y) % 2 == 0 ? kRed : kBlue;
    });
    const auto texture = Texture::LoadFile(file, 2);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->Width(), 2);
    ASSERT_EQ(texture->Height(), 1);
    // Alpha is (255 + 255 + 0 + 0) / 4 = 127.5, rounded to 128. Red stays 255 because transparent
    // pixels carry no weight; a plain average would halve it too.
    const Pixel halfRed{255, 0, 0, 128};
    const Pixel purple{128, 0, 128, 255};
    EXPECT_EQ(texture->GetPixel(0, 0), halfRed) << "transparent pixels add no black";
    EXPECT_EQ(texture->GetPixel(1, 0), purple);
    // The block is one column wider than the texture, and the column outside reads as a default
    // Pixel.
    EXPECT_EQ(texture->GetPixels(0, 0, 3, 1), (std::vector<Pixel>{halfRed, purple, {}}));
    // Column 2 exists among the four stored columns, but the bounds are those of the reported
    // width, 2.
    EXPECT_EQ(texture->GetPixel(2, 0), Pixel{}) << "outside, in the texture's own pixels";

    texture->SetPixel(1, 0, kGreen);
    EXPECT_EQ(texture->GetPixel(1, 0), kGreen);
    EXPECT_EQ(texture->GetPixel(0, 0), halfRed);
    const auto rows = texture->TopDownRows();
    ASSERT_EQ(rows.size(), 8u);
    // Stored rows are four pixels long, so pixel 1 covers columns 2 and 3 of both: indices 2, 3, 6
    // and 7.
    for (std::size_t i : {2u, 3u, 6u, 7u}) {
        EXPECT_EQ(rows[i], kGreen) << "stored pixel " << i;
    }
    // The rows were fetched before this write and must show it, so they have to view the texture's
    // storage rather than hold a copy. Indices 0 and 5 are opposite corners of the block 0, 1, 4,
    // 5.
    texture->SetPixels(0, 0, 1, 1, std::vector<Pixel>{kWhite});
    EXPECT_EQ(rows[0], kWhite);
    EXPECT_EQ(rows[5], kWhite);
}

// The renderer cuts a variant by rectangles in the normal picture's pixels: the same sprite of
// either picture draws the same colours in the same places.
TEST_F(DensityTest, TheRendererCutsBothPicturesAlike) {
    WriteVariant(8);
    // Scale 1 loads the 4x4 picture and scale 2 the 8x8 variant, with the same expected colours
    // for both.
    for (float drawScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(drawScale);
        const auto sprites = Load(drawScale);
        ASSERT_EQ(sprites.size(), 2u);
        World world;
        ImageDef def;
        def.size = {400, 200};
        def.sprite = sprites[0]; // bottom half: red | green
        SceneObject& bottom = world.CreateObject("Bottom");
        bottom.SetLocalPosition({300, 300, 0});
        bottom.AddComponent<Image>(def);
        def.size = {200, 400};
        def.sprite = sprites[1]; // right half: white over green
        SceneObject& right = world.CreateObject("Right");
        right.SetLocalPosition({1200, 500, 0});
        right.AddComponent<Image>(def);
        // The output has the world's own screen size, so probe coordinates match object positions
        // without scaling.
        const auto renderer = Renderer::Offscreen(world.ScreenSize());
        const auto shot = folder.Path() / "shot.png";
        ASSERT_TRUE(renderer->SaveScreenshot(world, shot));
        const auto drawn = Texture::LoadFile(shot);
        ASSERT_NE(drawn, nullptr);
        struct Probe {
            const char* what;
            int x;
            int y;
            Pixel expected;
        };
        // Each probe lies 100 units from the line where its sprite changes colour, such as x = 300
        // in the bottom one, so blending there can't reach it.
        const Probe probes[] = {
            {"bottom sprite, left", 200, 300, kRed},
            {"bottom sprite, right", 400, 300, kGreen},
            {"right sprite, top", 1200, 600, kWhite},
            {"right sprite, bottom", 1200, 400, kGreen},
        };
        for (const Probe& probe : probes) {
            EXPECT_EQ(drawn->GetPixel(probe.x, probe.y), probe.expected) << probe.what;
        }
    }
}

} // namespace
} // namespace engine
