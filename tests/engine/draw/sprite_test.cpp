/*
 * Checks how picture files and sheets become textures and sprites, and what is logged when they
 * cannot. Most tests write small files into a temporary folder, open a ResourceStore on it and ask
 * for sprites by a path without extension. Sheets and surfaces count rows from the top, while
 * textures and sprite rectangles count from the bottom, so many expected values are flipped. The
 * store remembers what it loaded and what failed, so repeated requests share one texture or add no
 * further log line. A LogCapture has to exist before the calls whose lines it counts.
 */
#include "tests/support/run_helpers.h"

#include "engine/draw/sdl_handles.h"
#include "engine/draw/sprite.h"
#include "engine/scene/log.h"
#include "engine/scene/resource_store.h"

#include <SDL_image.h>

#include <fstream>

namespace engine {
namespace {

using testing_support::TempFolder;

TEST(TextureTest, BlocksRoundTripWithTheBottomRowFirst) {
    auto texture = Texture::Make(4, 3);
    // The red values 1 to 4 mark each pixel's place in the block: 1 and 2 form its bottom row, 3
    // and 4 the row above.
    const std::vector<Pixel> block{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}};
    // Written at x 1, y 0 of a 4 by 3 texture, the first pixel lands in the last stored row, at
    // index 2 * 4 + 1 = 9.
    texture->SetPixels(1, 0, 2, 2, block);
    EXPECT_EQ(texture->GetPixels(1, 0, 2, 2), block);
    EXPECT_EQ(texture->GetPixel(1, 0), block[0]); // bottom-left of the block
    EXPECT_EQ(texture->GetPixel(2, 1), block[3]);
    // Top-down storage: the bottom row is the last one.
    EXPECT_EQ(texture->TopDownRows()[2 * 4 + 1], block[0]);
    // Reading outside the texture gives a default pixel instead of touching memory past the rows.
    EXPECT_EQ(texture->GetPixel(9, 9), Pixel{});
}

TEST(TextureTest, WritesChangeTheVersionSoTheRendererReuploads) {
    auto texture = Texture::Make(2, 2);
    const auto before = texture->Version();
    texture->SetPixel(0, 0, {9, 9, 9, 9});
    // Only a difference is asserted, so nothing may rely on the size of the step between versions.
    EXPECT_NE(texture->Version(), before);
}

TEST(SheetTest, ParsesLinesAndSkipsCommentsAndBadOnes) {
    LogCapture log;
    // A line is either a name with four numbers or a name with a picture path. "bad" has too few
    // numbers and "worse" has text stuck to its last one, so both are dropped without ending the
    // parse.
    const auto entries = ParseSheet("# sprites\nsun 0 0 512 512\n\nbad 1 2\nmoon 512 0 512 256\n"
                                    "earth Planets/Bodies/earth\nworse 1 2 3 4px\n",
                                    "bodies.sheet");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "sun");
    EXPECT_EQ(entries[0].picture, "");
    EXPECT_EQ(entries[1].topLeftOrigin, (Rect{512, 0, 512, 256}));
    EXPECT_EQ(entries[2].name, "earth");
    EXPECT_EQ(entries[2].picture, "Planets/Bodies/earth");
    // Comments and blank lines count towards the line number: the comment is 1, sun 2, the blank
    // 3, so "bad" is 4 and "worse" is 7.
    EXPECT_EQ(log.CountContaining("bodies.sheet:4:"), 1);
    EXPECT_EQ(log.CountContaining("bodies.sheet:7:"), 1);
}

// A 4 x 4 picture: top half red, bottom half blue, written as a real PNG.
void WritePicture(const std::filesystem::path& file) {
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<Pixel*>(s->pixels);
    for (int i = 0; i < 16; ++i) {
        // Surface rows run from the top, so the first 8 of 16 pixels are the upper two rows; read
        // through a texture they are y 2 and 3.
        px[i] = i < 8 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
}

TEST(SheetTest, LoadsSpritesInIndexOrderWithRectanglesFlippedToBottomLeft) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Planets");
    WritePicture(folder.Path() / "Planets/Pair.png");
    folder.Write("Planets/Pair.sheet", "# name x y w h\ntop 0 0 4 2\nbottom 0 2 4 2\n");
    ResourceStore store(folder.Path());
    // Asked for in lower case although the folder and file are capitalised: the lookup ignores
    // case.
    const auto sprites = LoadSpriteSheet(store, "planets/pair");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].name, "top");
    // The flip is height - y - h: the top sprite gets 4 - 0 - 2 = 2 and the bottom one 4 - 2 - 2 =
    // 0.
    EXPECT_EQ(sprites[0].rect, (Rect{0, 2, 4, 2}));
    const Rect& r = sprites[1].rect;
    EXPECT_EQ(sprites[1].texture->GetPixel(static_cast<int>(r.x), static_cast<int>(r.y)),
              (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(sprites[0].texture, sprites[1].texture);
    // Another spelling of the path still gives the same texture, so the cache goes by the file
    // found and not by the text asked for.
    EXPECT_EQ(LoadSprite(store, "Planets/Pair").texture, sprites[0].texture) << "cached per file";
}

// A sheet kept as one picture per sprite: each sprite is its own picture, whole, none of them
// decoded by loading the sheet, and a missing one leaves its place empty.
TEST(SheetTest, ASheetOfPicturesGivesEachSpriteItsOwnPictureInIndexOrder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Planets/Split");
    WritePicture(folder.Path() / "Planets/Split/top.png");
    WritePicture(folder.Path() / "Planets/Split/bottom.png");
    folder.Write(
        "Planets/Split.sheet",
        "top Planets/Split/top\nmissing Planets/Split/none\nbottom Planets/Split/bottom\n");
    ResourceStore store(folder.Path());
    LogCapture log;
    const auto sprites = LoadSpriteSheet(store, "Planets/Split");
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].name, "top");
    EXPECT_EQ(sprites[0].rect, (Rect{0, 0, 4, 4}));
    // The empty sprite keeps its name and its place, so the indices of the sprites after it do not
    // shift.
    EXPECT_FALSE(sprites[1]);
    EXPECT_EQ(sprites[1].name, "missing");
    ASSERT_TRUE(sprites[2]);
    EXPECT_NE(sprites[0].texture, sprites[2].texture);
    // These checks must come before the GetPixel below, which decodes the picture it reads.
    EXPECT_FALSE(sprites[0].texture->HoldsPixels());
    EXPECT_FALSE(sprites[2].texture->HoldsPixels());
    EXPECT_EQ(sprites[2].texture->GetPixel(0, 0), (Pixel{0, 0, 255, 255}));
    // A picture reached through a sheet and one asked for directly share a texture.
    EXPECT_EQ(LoadSprite(store, "Planets/Split/bottom").texture, sprites[2].texture);
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].text, "No picture Planets/Split/none in " + folder.Path().string());
}

TEST(SheetTest, MissingPathsLoadNothingWithOneLineEach) {
    TempFolder folder;
    ResourceStore store(folder.Path());
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(LoadSprite(store, "Items/none"));
        EXPECT_TRUE(LoadSpriteSheet(store, "Planets/none").empty());
    }
    // Six requests, two lines: a missing path is remembered after its first report.
    ASSERT_EQ(log.Lines().size(), 2U);
    EXPECT_EQ(log.Lines()[0].text, "No picture Items/none in " + folder.Path().string());
    EXPECT_EQ(log.Lines()[1].text, "No picture Planets/none in " + folder.Path().string());
}

// A PNG's two ends and nothing between: a header giving width by height, then the end chunk.
std::string PngEnds(std::uint32_t width, std::uint32_t height) {
    // The length is given because the text holds zero bytes; without it the string would end after
    // the 8-byte signature. The 16 bytes are that signature, the chunk's length and its name.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
        // PNG stores numbers with the highest byte first: 4097 is 0x1001 and becomes 00 00 10 01.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
        }
    }
    // Five bytes complete the 13 the header's length promises (4 + 4 + 5), and four more fill the
    // place of its checksum. The size must be readable without checking that sum.
    bytes += std::string("\x08\x06\0\0\0"
                         "CRC!",
                         9);
    return bytes + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

// The bytes are a std::string because they may hold zeros. The reason is searched for within the
// logged line, so it may stop before the sentence ends.
struct DamagedPicture {
    const char* name;
    std::string bytes;
    const char* reason; // after "Cannot read the picture FILE: "
};

// Each is refused when loaded, from its two ends and before any pixel is decoded, with one line
// naming the file and what is wrong, however often it is asked for.
TEST(DamagedPictureTest, IsRefusedWithOneLineNamingItsFile) {
    TempFolder folder;
    WritePicture(folder.Path() / "good.png");
    std::string good(std::filesystem::file_size(folder.Path() / "good.png"), '\0');
    std::ifstream(folder.Path() / "good.png", std::ios::binary)
        .read(good.data(), static_cast<std::streamsize>(good.size()));
    // The cases sit right at the limits: "no_end" lacks a single byte, and "one_too_wide" has just
    // 4097 pixels in all, so the limit applies to each side and not to the area.
    const DamagedPicture cases[] = {
        {"empty", "", "it is not a PNG picture"},
        {"text", "not a picture at all, only words", "it is not a PNG picture"},
        {"half", good.substr(0, good.size() / 2), "it is cut short (no end chunk)"},
        {"no_end", good.substr(0, good.size() - 1), "it is cut short (no end chunk)"},
        {"huge", PngEnds(16384, 16384),
         "it is 16384x16384, larger than the 4096 a side the game's pictures keep to"},
        {"one_too_wide", PngEnds(4097, 1), "it is 4097x1, larger than the 4096"},
        {"no_pixels", PngEnds(0, 8), "its header gives no pixels"},
    };
    for (const DamagedPicture& c : cases) {
        const auto file = folder.Path() / "Items" / (std::string(c.name) + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.bytes;
    }
    ResourceStore store(folder.Path());
    ::testing::internal::CaptureStderr();
    // With stderr captured too, a message the decoding library printed itself would fail the last
    // check.
    LogCapture log;
    for (int round = 0; round < 3; ++round) {
        for (const DamagedPicture& c : cases) {
            const std::string path = std::string("Items/") + c.name;
            EXPECT_FALSE(LoadSprite(store, path)) << c.name;
            EXPECT_TRUE(LoadSpriteSheet(store, path).empty()) << c.name;
        }
    }
    for (const DamagedPicture& c : cases) {
        const std::string line =
            "Cannot read the picture " +
            (folder.Path() / "Items" / (std::string(c.name) + ".png")).string() + ": " + c.reason;
        EXPECT_EQ(log.CountContaining(line), 1) << line;
    }
    // Three rounds of seven files, each asked for as a sprite and as a sheet, make 42 requests but
    // seven lines. A refused picture therefore adds no line about its sheet.
    EXPECT_EQ(log.Lines().size(), std::size(cases));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A double-size picture may be twice the largest side, and no more.
TEST(DamagedPictureTest, TheLargestSideDoublesAtDensityTwo) {
    TempFolder folder;
    const auto file = folder.Path() / "atlas@2x.png";
    std::ofstream(file, std::ios::binary) << PngEnds(8192, 6144);
    // The limit is 4096 times the density given by the caller: 8192 just fits at 2, and the same
    // file is refused at 1 whatever its name says.
    EXPECT_EQ(PictureFileSize(file, 2), (std::pair{8192, 6144}));
    EXPECT_EQ(PictureFileSize(file, 1), std::nullopt);
    // Opening the stream again replaces the old contents, and the new size must be read from the
    // file, not remembered.
    std::ofstream(file, std::ios::binary) << PngEnds(8194, 8);
    EXPECT_EQ(PictureFileSize(file, 2), std::nullopt);
}

TEST(SheetTest, AnAtlasWithoutItsSheetIsOneSpriteWithOneLineNamingTheSheet) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Planets");
    WritePicture(folder.Path() / "Planets/Lone.png");
    ResourceStore store(folder.Path());
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        const auto sprites = LoadSpriteSheet(store, "Planets/Lone");
        ASSERT_EQ(sprites.size(), 1U);
        // Without a sheet the sprite covers the whole picture, so the caller still gets something
        // to draw.
        EXPECT_EQ(sprites[0].rect, (Rect{0, 0, 4, 4}));
    }
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.Lines()[0].text, "No sprite sheet Planets/Lone.sheet in " +
                                       folder.Path().string() +
                                       " (missing, empty or unreadable); Planets/Lone is drawn as "
                                       "one sprite");
}

TEST(SheetTest, WithoutAContentFolderOrWithoutAPathNothingIsMissing) {
    TempFolder folder;
    LogCapture log;
    // A store without a folder has nowhere to look, so the request gives an empty sprite and is
    // not reported as a missing picture.
    EXPECT_FALSE(LoadSprite(ResourceStore(), "Items/none"));
    EXPECT_FALSE(LoadSprite(ResourceStore(folder.Path()), ""));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SpriteTest, CutFromATextureKeepsTheRectangleAndPivot) {
    auto texture = Texture::Make(512, 512);
    // The rectangle already counts from the bottom left and is not flipped: y stays 256, where a
    // flip would give 512 - 256 - 256 = 0. Its fractions are kept unrounded, and 188.8 + 323.2 =
    // 512 ends at the texture's right edge.
    const Sprite piece = Sprite::FromTextureRect(texture, {188.8f, 256, 323.2f, 256}, {0.5f, 0.5f});
    EXPECT_EQ(piece.rect, (Rect{188.8f, 256, 323.2f, 256}));
    EXPECT_EQ(piece.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(piece.texture, texture);
}

} // namespace
} // namespace engine
