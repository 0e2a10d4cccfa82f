// A loaded picture's pixels: decoded when first read or drawn (on a worker when prefetched),
// dropped from memory once the renderer has them, decoded again when read; readable and
// written pictures keep theirs. Made textures that can be made again drop theirs the same way.
// The software renderer drops the uploads of pictures it draws only through prescaled copies.

#include "tests/support/run_helpers.h"

#include "engine/draw/image.h"
#include "engine/draw/picture_prefetch.h"
#include "engine/draw/renderer.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_uploads.h"
#include "engine/scene/log.h"
#include "engine/scene/world.h"

#include <SDL_image.h>
#include <png.h>

#include <array>
#include <fstream>

namespace engine {
namespace {

using testing_support::TempFolder;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kSeeThrough{0, 0, 255, 128};

// A 4 x 4 PNG: the top half red, the bottom half the given colour.
std::filesystem::path WritePicture(const TempFolder& folder, const std::string& name,
                                   Pixel bottom) {
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<Pixel*>(s->pixels);
    for (int i = 0; i < 16; ++i) {
        px[i] = i < 8 ? kRed : bottom;
    }
    const auto file = folder.Path() / name;
    EXPECT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
    return file;
}

// A 2 x 2 PNG written in the given layout (RGB, or a palette of four colours with their alpha)
// from four pixels.
std::filesystem::path WriteLayout(const TempFolder& folder, const std::string& name,
                                  png_uint_32 format, const std::array<Pixel, 4>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = format;
    const std::array<std::uint8_t, 4> indices{0, 1, 2, 3};
    std::array<std::uint8_t, 12> rgb{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = pixels[i].r;
        rgb[i * 3 + 1] = pixels[i].g;
        rgb[i * 3 + 2] = pixels[i].b;
    }
    const bool paletted = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.colormap_entries = paletted ? 4 : 0;
    const auto file = folder.Path() / name;
    EXPECT_NE(png_image_write_to_file(&image, file.c_str(), 0,
                                      paletted ? static_cast<const void*>(indices.data())
                                               : static_cast<const void*>(rgb.data()),
                                      0, paletted ? pixels.data() : nullptr),
              0)
        << image.message;
    return file;
}

class TextureMemoryTest : public ::testing::Test {
protected:
    // Draws the texture once, the way a window frame does.
    void DrawOnce(const std::shared_ptr<Texture>& texture) {
        auto& image = world.CreateObject("Picture").AddComponent<Image>();
        image.SetSprite(Sprite::Whole(texture));
        ASSERT_TRUE(renderer->DrawIfChanged(world));
    }

    // A panel over the middle of the canvas showing the texture.
    SceneObject& AddPanel(const std::shared_ptr<Texture>& texture) {
        ImageDef def;
        def.sprite = Sprite::Whole(texture);
        def.size = {400, 400};
        SceneObject& panel = world.CreateObject("Panel");
        panel.SetLocalPosition({960, 540, 0});
        panel.AddComponent<Image>(def);
        return panel;
    }

    TempFolder folder;
    World world;
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(world.ScreenSize());
};

TEST_F(TextureMemoryTest, APictureIsSizedAtOnceAndReadsItsPixels) {
    const auto texture = Texture::LoadFile(WritePicture(folder, "a.png", kSeeThrough));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 4);
    EXPECT_EQ(texture->GetPixel(0, 3), kRed);
    EXPECT_EQ(texture->GetPixel(0, 0), kSeeThrough);
}

// A run decodes only the pictures it reads or draws; what a frame is about to draw, and what
// the start prefetches, decodes on the workers.
TEST_F(TextureMemoryTest, APictureDecodesOnlyOnceReadDrawnOrPrefetched) {
    const auto unused = Texture::LoadFile(WritePicture(folder, "u.png", kSeeThrough));
    const auto read = Texture::LoadFile(WritePicture(folder, "r.png", kSeeThrough));
    const auto prefetched = Texture::LoadFile(WritePicture(folder, "p.png", kSeeThrough));
    const auto shown = Texture::LoadFile(WritePicture(folder, "s.png", kSeeThrough));
    EXPECT_FALSE(unused->HoldsPixels()) << "sized from its header alone";
    EXPECT_EQ(read->GetPixel(0, 0), kSeeThrough);
    EXPECT_TRUE(read->HoldsPixels());
    prefetched->Prefetch();
    EXPECT_TRUE(prefetched->HoldsPixels());
    EXPECT_EQ(prefetched->GetPixel(0, 3), kRed);
    world.CreateObject("Shown").AddComponent<Image>().SetSprite(Sprite::Whole(shown));
    PrefetchDrawnPictures(world);
    EXPECT_TRUE(shown->HoldsPixels()) << "what the world shows starts decoding";
    EXPECT_FALSE(unused->HoldsPixels());
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_FALSE(shown->HoldsPixels()) << "drawn, and its copy let go";
    EXPECT_FALSE(unused->HoldsPixels());
}

// What the world hides as it starts, after the start's walk, is not kept decoded by the first
// frame; drawn later, it decodes again.
TEST_F(TextureMemoryTest, TheFirstFrameLetsGoOfWhatTheWalkPrefetchedAndItDoesNotDraw) {
    const auto shown = Texture::LoadFile(WritePicture(folder, "s.png", kSeeThrough));
    const auto hidden = Texture::LoadFile(WritePicture(folder, "h.png", kSeeThrough));
    world.CreateObject("Shown").AddComponent<Image>().SetSprite(Sprite::Whole(shown));
    SceneObject& panel = AddPanel(hidden);
    PrefetchDrawnPictures(world);
    ASSERT_TRUE(hidden->HoldsPixels());
    panel.SetActive(false);
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_FALSE(hidden->HoldsPixels()) << "hidden after the walk: let go";
    EXPECT_FALSE(shown->HoldsPixels()) << "drawn, and its copy let go";
    panel.SetActive(true);
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    const std::vector<Pixel> output = renderer->ReadOutput();
    // The panel's picture over the middle of the canvas, its top half red.
    EXPECT_EQ(output[440 * 1920 + 960], kRed);
}

TEST_F(TextureMemoryTest, AfterUploadTheCopyGoesAndAReadDecodesTheFileAgain) {
    const auto texture = Texture::LoadFile(WritePicture(folder, "a.png", kSeeThrough));
    DrawOnce(texture);
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->GetPixels(0, 2, 1, 2), (std::vector<Pixel>{kRed, kRed}));
    EXPECT_TRUE(texture->HoldsPixels()) << "read once, kept";
}

TEST_F(TextureMemoryTest, ReadableAndWrittenPicturesKeepTheirCopy) {
    const auto readable = Texture::LoadFile(WritePicture(folder, "r.png", kSeeThrough));
    readable->MarkReadable();
    const auto written = Texture::LoadFile(WritePicture(folder, "w.png", kSeeThrough));
    written->SetPixel(0, 0, kRed);
    DrawOnce(readable);
    DrawOnce(written);
    EXPECT_TRUE(readable->HoldsPixels());
    EXPECT_TRUE(written->HoldsPixels());
    EXPECT_EQ(written->GetPixel(0, 0), kRed) << "a write is never lost to a decode";
}

// A made texture that can be made again gives up its copy once drawn, and is made again, once,
// when read; written, it keeps its copy like any written picture.
TEST_F(TextureMemoryTest, ARemakableTextureLetsItsCopyGoAndIsMadeAgainWhenRead) {
    int remade = 0;
    const auto remake = [&remade] {
        ++remade;
        return std::vector<Pixel>(16, kSeeThrough);
    };
    const auto texture = Texture::MakeRemakable(4, 4, std::vector<Pixel>(16, kSeeThrough), remake);
    const auto written = Texture::MakeRemakable(4, 4, std::vector<Pixel>(16, kSeeThrough), remake);
    written->SetPixel(0, 0, kRed);
    DrawOnce(texture);
    DrawOnce(written);
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_TRUE(written->HoldsPixels());
    EXPECT_EQ(remade, 0) << "nothing made again until read";
    EXPECT_EQ(texture->GetPixels(0, 0, 2, 1), (std::vector<Pixel>{kSeeThrough, kSeeThrough}));
    EXPECT_EQ(texture->GetPixel(3, 3), kSeeThrough);
    EXPECT_EQ(remade, 1) << "made again once, and kept";
    EXPECT_EQ(written->GetPixel(0, 0), kRed);
    EXPECT_EQ(remade, 1);
}

// A text label's picture on a panel the world hides as it starts is let go by the first frame
// like a loaded one, and made again when the panel shows.
TEST_F(TextureMemoryTest, AHiddenRemakableTextureIsLetGoByTheFirstFrameAndMadeAgainWhenShown) {
    const auto remake = [] { return std::vector<Pixel>(16, kRed); };
    const auto text = Texture::MakeRemakable(4, 4, remake(), remake);
    SceneObject& panel = AddPanel(text);
    PrefetchDrawnPictures(world);
    panel.SetActive(false);
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_FALSE(text->HoldsPixels());
    panel.SetActive(true);
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    EXPECT_EQ(renderer->ReadOutput()[540 * 1920 + 960], kRed);
}

// What an upload lets go is what the renderer hands back to the system: the loaded copy's
// bytes, once, and nothing for pictures that keep theirs.
TEST_F(TextureMemoryTest, AnUploadTellsHowManyBytesOfCopyItLetGo) {
    const auto loaded = Texture::LoadFile(WritePicture(folder, "l.png", kSeeThrough));
    const auto readable = Texture::LoadFile(WritePicture(folder, "r.png", kSeeThrough));
    readable->MarkReadable();
    const auto written = Texture::LoadFile(WritePicture(folder, "w.png", kSeeThrough));
    written->SetPixel(0, 0, kRed);
    loaded->TopDownRows(); // decoded, as the renderer reads it before uploading
    EXPECT_EQ(loaded->Uploaded(), 4U * 4U * sizeof(Pixel));
    EXPECT_EQ(loaded->Uploaded(), 0U) << "let go once";
    EXPECT_EQ(readable->Uploaded(), 0U);
    EXPECT_EQ(written->Uploaded(), 0U);
    EXPECT_EQ(Texture::Make(4, 4)->Uploaded(), 0U);
    const auto remakable = Texture::MakeRemakable(4, 4, std::vector<Pixel>(16, kRed),
                                                  [] { return std::vector<Pixel>(16, kRed); });
    EXPECT_EQ(remakable->Uploaded(), 4U * 4U * sizeof(Pixel));
}

TEST_F(TextureMemoryTest, OnlyPicturesOpaqueEverywhereAreOpaque) {
    const auto opaque = Texture::LoadFile(WritePicture(folder, "o.png", kRed));
    const auto partly = Texture::LoadFile(WritePicture(folder, "p.png", kSeeThrough));
    EXPECT_TRUE(opaque->Opaque());
    EXPECT_FALSE(partly->Opaque());
    DrawOnce(opaque);
    EXPECT_TRUE(opaque->Opaque()) << "without decoding again";
    EXPECT_FALSE(opaque->HoldsPixels());
    opaque->SetPixel(1, 1, kRed);
    EXPECT_FALSE(opaque->Opaque()) << "written pictures count as blended";
    EXPECT_FALSE(Texture::Make(2, 2)->Opaque());
}

// Files without an alpha channel: opaque by their header (known without decoding them), unless
// a palette entry is see-through.
TEST_F(TextureMemoryTest, PicturesWithoutAnAlphaChannelAreOpaqueUnlessTheirPaletteIsNot) {
    struct Case {
        const char* name;
        png_uint_32 format;
        std::array<Pixel, 4> pixels;
        bool opaque;
    };
    const Case cases[] = {
        {"rgb.png", PNG_FORMAT_RGB, {kRed, kRed, kRed, kRed}, true},
        {"opaque-palette.png", PNG_FORMAT_RGBA_COLORMAP, {kRed, kRed, kRed, kRed}, true},
        {"see-through-palette.png",
         PNG_FORMAT_RGBA_COLORMAP,
         {kRed, kRed, kRed, kSeeThrough},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texture = Texture::LoadFile(WriteLayout(folder, c.name, c.format, c.pixels));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Opaque(), c.opaque);
        EXPECT_EQ(texture->HoldsPixels(), !c.opaque) << "opaque by its header, not decoded";
        texture->Prefetch(); // decoded on a worker, as the first frame's pictures are
        EXPECT_EQ(texture->Opaque(), c.opaque);
        EXPECT_EQ(texture->GetPixel(0, 0), kRed);
        EXPECT_EQ(texture->GetPixel(1, 0).a, c.pixels[3].a) << "the bottom right pixel";
    }
}

TEST_F(TextureMemoryTest, APictureWhosePixelsDoNotDecodeReadsTransparentWithOneLogLine) {
    const auto good = WritePicture(folder, "good.png", kRed);
    std::string bytes(std::filesystem::file_size(good), '\0');
    std::ifstream(good, std::ios::binary).read(bytes.data(), static_cast<long>(bytes.size()));
    // Sound at both ends, damaged inside: only decoding finds it.
    const std::size_t data = bytes.find("IDAT") + 6;
    ASSERT_LT(data, bytes.size() - 12);
    bytes[data] = static_cast<char>(bytes[data] ^ 0x5A);
    const auto damaged = folder.Path() / "damaged.png";
    std::ofstream(damaged, std::ios::binary) << bytes;
    ::testing::internal::CaptureStderr();
    {
        LogCapture log;
        const auto texture = Texture::LoadFile(damaged);
        ASSERT_NE(texture, nullptr) << "its header is sound";
        EXPECT_EQ(texture->Width(), 4);
        EXPECT_EQ(texture->GetPixel(0, 3), Pixel{});
        EXPECT_FALSE(texture->Opaque());
        ASSERT_EQ(log.Lines().size(), 1U);
        EXPECT_EQ(
            log.Lines()[0].text.rfind("Cannot decode the picture " + damaged.string() + ": ", 0),
            0U)
            << log.Lines()[0].text;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the decoder itself prints nothing";
}

// A picture the frames draw only through a copy stretched to its size on the output needs
// neither its pixels nor its full-size upload while that size holds: later frames do not decode
// it again, and drawn at another size it decodes again and draws as a fresh renderer draws it.
TEST_F(TextureMemoryTest, APictureDrawnOnlyPrescaledDecodesAgainOnlyAtAnotherSize) {
    const auto picture = Texture::LoadFile(WritePicture(folder, "p.png", kSeeThrough));
    ImageDef def;
    def.sprite = Sprite::Whole(picture);
    def.size = {400, 400};
    SceneObject& shown = world.CreateObject("Shown");
    shown.SetLocalPosition({500, 500, 0});
    auto& image = shown.AddComponent<Image>(def);
    const auto dot = Texture::Make(1, 1);
    dot->SetPixel(0, 0, kRed);
    ImageDef dotDef;
    dotDef.sprite = Sprite::Whole(dot);
    dotDef.size = {10, 10};
    SceneObject& moving = world.CreateObject("Moving");
    moving.AddComponent<Image>(dotDef);
    for (int frame = 0; frame < 3; ++frame) {
        moving.SetLocalPosition({1500.0F + 20.0F * static_cast<float>(frame), 200, 0});
        ASSERT_TRUE(renderer->DrawIfChanged(world));
        EXPECT_FALSE(picture->HoldsPixels()) << "frame " << frame;
    }
    image.SetSize({300, 200});
    ASSERT_TRUE(renderer->DrawIfChanged(world));
    const auto fresh = Renderer::Offscreen(world.ScreenSize());
    fresh->DrawWorld(world);
    EXPECT_EQ(renderer->ReadOutput(), fresh->ReadOutput());
    const std::vector<Pixel> output = renderer->ReadOutput();
    EXPECT_EQ(output[(1080 - 500 - 50) * 1920 + 500], kRed) << "the picture's top half";
}

// A picture whose upload was dropped and then wanted again (drawn at a new size every frame) is
// not dropped again, so that it is not decoded frame after frame.
TEST(TextureUploadsTest, AnUploadDroppedAndWantedAgainIsKeptFromThenOn) {
    const sdl::SurfacePtr output(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    const sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(output.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const auto picture = Texture::Make(2, 2);
    TextureUploads uploads;
    ASSERT_NE(uploads.Of(renderer.get(), picture), nullptr);
    uploads.DropUnlessWantedAgain(picture);
    EXPECT_FALSE(uploads.IsCurrent(picture));
    EXPECT_TRUE(uploads.Dropped(picture));
    ASSERT_NE(uploads.Of(renderer.get(), picture), nullptr);
    EXPECT_FALSE(uploads.Dropped(picture));
    uploads.DropUnlessWantedAgain(picture);
    EXPECT_TRUE(uploads.IsCurrent(picture)) << "wanted again: kept";
    uploads.Clear();
}

} // namespace
} // namespace engine
