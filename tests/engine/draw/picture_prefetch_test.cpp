// Told the window's expected output, the start's walk stretches the background into the
// window's layer ahead of the first frame, from the picture's file read row by row: the first
// frame drawn for that output shows it without the picture ever being decoded whole; drawn for
// another output, the picture is decoded as any other. A first quad the layer cannot take from
// its file is decoded as before.

#include "tests/support/RendererOutput.h"
#include "tests/support/TempFolder.h"

#include "engine/draw/image.h"
#include "engine/draw/picture_prefetch.h"
#include "engine/draw/renderer.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::Drawing;

constexpr Vec2 kOutput{320, 180};
constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 270;

// A picture whose neighbouring pixels all differ, in the layout asked for (opaque).
std::filesystem::path WriteBackground(const std::filesystem::path& file, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.format = format;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    std::uint32_t seed = 11;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245U + 12345U;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    if (format == PNG_FORMAT_RGBA) {
        for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4) {
            bytes[alpha] = 255;
        }
    }
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr), 0)
        << image.message;
    return file;
}

// The picture over the whole canvas, as a scene's background.
void ShowBackground(World& world, const std::shared_ptr<Texture>& picture, Color tint = {}) {
    ImageDef def;
    def.sprite = Sprite::Whole(picture);
    def.size = world.ScreenSize();
    def.color = tint;
    SceneObject& background = world.CreateObject("Background");
    background.SetLocalPosition({world.ScreenSize().x / 2, world.ScreenSize().y / 2, 0});
    background.AddComponent<Image>(def);
}

class PreparedLayerTest : public ::testing::TestWithParam<Drawing> {
protected:
    // The frame as an in-memory renderer draws it whole, from the picture decoded.
    std::vector<Pixel> DrawnInMemory() {
        const auto renderer = Renderer::Offscreen(world.ScreenSize(), kOutput);
        renderer->DrawWorld(world);
        return renderer->ReadOutput();
    }
    std::unique_ptr<testing_support::RendererOutput> Window() {
        std::string whyNot;
        auto window = testing_support::MakeOutput(GetParam(), world.ScreenSize(), kOutput, whyNot);
        if (!window) {
            ADD_FAILURE() << whyNot;
        }
        return window;
    }

    TempFolder folder;
    World world;
};

TEST_P(PreparedLayerTest, TheFirstFrameShowsTheLayerStretchedAheadWithoutDecodingThePicture) {
    const auto file = WriteBackground(folder.Path() / "background.png", PNG_FORMAT_RGB);
    const auto picture = Texture::LoadFile(file);
    ASSERT_NE(picture, nullptr);
    ShowBackground(world, picture);
    const std::vector<Pixel> expected = DrawnInMemory();
    const auto window = Window();
    ASSERT_NE(window, nullptr);
    PrefetchDrawnPictures(world, kOutput);
    EXPECT_FALSE(picture->HoldsPixels()) << "stretched from its file, not decoded";
    // From here on only the file the walk opened can give its rows: a decoding fails.
    std::filesystem::remove(file);
    const LogCapture log;
    ASSERT_TRUE(window->DrawFrame(world));
    EXPECT_EQ(window->renderer->ReadOutput(), expected);
    EXPECT_EQ(log.Lines().size(), 0U) << log.Lines().front().text;
    EXPECT_FALSE(picture->HoldsPixels());
}

TEST_P(PreparedLayerTest, AFirstFrameOfAnotherSizeDecodesThePictureAsAnyOther) {
    const auto picture =
        Texture::LoadFile(WriteBackground(folder.Path() / "background.png", PNG_FORMAT_RGB));
    ASSERT_NE(picture, nullptr);
    ShowBackground(world, picture);
    const std::vector<Pixel> expected = DrawnInMemory();
    const auto window = Window();
    ASSERT_NE(window, nullptr);
    PrefetchDrawnPictures(world, Vec2{400, 225});
    const LogCapture log;
    ASSERT_TRUE(window->DrawFrame(world));
    EXPECT_EQ(window->renderer->ReadOutput(), expected);
    EXPECT_EQ(log.Lines().size(), 0U) << log.Lines().front().text;
    EXPECT_FALSE(TakePreparedLayer()) << "the frame took it and let it go";
}

INSTANTIATE_TEST_SUITE_P(Windows, PreparedLayerTest,
                         ::testing::Values(Drawing::SoftwareWindow, Drawing::GlAsTheDriverKeepsIt,
                                           Drawing::GlInATexture),
                         testing_support::DrawingName);

// What the layer cannot take from its file straight is decoded as the walk decodes any picture.
TEST(PreparedLayerWalkTest, AFirstQuadTheLayerCannotStretchFromItsFileDecodesAsBefore) {
    struct Case {
        const char* name;
        png_uint_32 format;
        Color tint;
        bool outputTold;
    };
    const Case cases[] = {
        {"a picture with an alpha channel", PNG_FORMAT_RGBA, {}, true},
        {"a tinted picture", PNG_FORMAT_RGB, {1, 0.5F, 0.5F, 1}, true},
        {"no output told (a headless run)", PNG_FORMAT_RGB, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        World world;
        const auto picture =
            Texture::LoadFile(WriteBackground(folder.Path() / "background.png", c.format));
        ASSERT_NE(picture, nullptr);
        ShowBackground(world, picture, c.tint);
        PrefetchDrawnPictures(world, c.outputTold ? std::optional(kOutput) : std::nullopt);
        EXPECT_TRUE(picture->HoldsPixels()) << "decoding whole";
        EXPECT_FALSE(PreparesLayerOf(*picture));
        EXPECT_FALSE(TakePreparedLayer());
    }
}

} // namespace
} // namespace engine
