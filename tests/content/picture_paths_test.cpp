// Every picture path the scenes load finds a picture of the right shape, the body sheet holds
// twelve readable bodies in index order, and the fonts can draw every name.

#include "content_tables.h"
#include "cooked_clips.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace content_check;

namespace {

const std::filesystem::path kRoot(LO_CONTENT_DIR);

// Stays at zero by zero when no picture is found or its header cannot be read, so a check on the
// size also shows that the file is there.
struct Size {
    int width = 0;
    int height = 0;
};

// Width and height from a PNG's header; zero when the file is not a PNG.
Size PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    // These 24 bytes are the 8-byte signature, the length and type of the first chunk, then width
    // and height of four bytes each. A missing or shorter file makes the read fail, which the next
    // test catches.
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {};
    }
    auto word = [&](int at) {
        // PNG stores its numbers with the highest byte first: the bytes 0, 0, 2, 0 give 2 << 8 =
        // 512.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

Size PictureSize(std::string_view path) {
    // The lookup goes through the store rather than the folder, so the game's name rule applies
    // and paths are given without an extension.
    const auto file = CookedStore().Find(path, kPictureExtensions);
    return file ? PngSize(*file) : Size{};
}

// Both ends are included: first 0 and last 9 give ten paths. The numbers are not padded with
// zeros.
std::vector<std::string> NumberedPaths(const std::string& prefix, int first, int last) {
    std::vector<std::string> paths;
    for (int n = first; n <= last; ++n) {
        paths.push_back(prefix + std::to_string(n));
    }
    return paths;
}

constexpr int kExpressions[] = {1, 2, 3, 4, 11, 12, 13, 21};
// Saturn and the sun are left out because the shape test lists their pictures separately: four
// ready-made pieces for Saturn and two slots for the sun.
const char* const kBodiesWithCutSlots[] = {"mercury", "venus",   "earth", "mars", "jupiter",
                                           "uranus",  "neptune", "pluto", "moon", "comet"};

} // namespace

TEST(PicturePaths, EveryPropFlagFaceButtonAndBackgroundHasAPicture) {
    std::vector<std::string> paths = NumberedPaths("Items/imgitem", 1, 20);
    for (const auto& language : Languages()) {
        paths.push_back("Images/General/" + language.key);
    }
    for (int expression : kExpressions) {
        paths.push_back("Faces/face_" + std::to_string(expression));
        paths.push_back("Faces/mouth_" + std::to_string(expression));
    }
    for (const char* path :
         {"Faces/eye",          "Faces/pupil",          "Celebration/star",   "Celebration/rocket",
          "Celebration/trophy", "Celebration/confetti", "Particles/sparkle",  "UI/button_done",
          "UI/button_home",     "UI/button_close",      "UI/button_settings", "UI/button_language",
          "UI/button_parent",   "UI/button_play",       "UI/toggle_on",       "UI/toggle_off",
          "UI/panel",           "UI/text_box",          "Backgrounds/menu",   "Backgrounds/main",
          "Backgrounds/game",   "Letters/tile",         "Letters/slot"}) {
        paths.emplace_back(path);
    }
    for (const auto& digit : NumberedPaths("UI/digit_", 0, 9)) {
        paths.push_back(digit);
    }
    // Expectations rather than assertions, so one run lists every missing picture.
    for (const auto& path : paths) {
        const Size size = PictureSize(path);
        EXPECT_GT(size.width, 0) << path;
        EXPECT_GT(size.height, 0) << path;
    }
}

TEST(PicturePaths, PropsAreAtLeast128PixelsSquare) {
    for (const auto& path : NumberedPaths("Items/imgitem", 1, 20)) {
        const Size size = PictureSize(path);
        EXPECT_GE(size.width, 128) << path;
        EXPECT_EQ(size.width, size.height) << path;
    }
}

// Pieces 1 and 3 are wide (a quarter plus a strip sideways), 2 and 4 tall; each ready-made
// piece and each slot outline must match the rectangle it stands for.
TEST(PicturePaths, PuzzlePiecesAndSlotsHaveTheShapeOfTheirCut) {
    // The long side is the 256 of the quarter plus a strip of 67 pixels.
    const Size wide{323, 256};
    const Size tall{256, 323};
    const Size byPiece[] = {wide, tall, wide, tall};
    // Makes 46 cases in all: the sun's two slots, then for each of the four pieces one Saturn
    // picture and ten slot outlines.
    std::vector<std::pair<std::string, Size>> cases = {{"Pieces/sun_slot_wide", wide},
                                                       {"Pieces/sun_slot_tall", tall}};
    for (int piece = 1; piece <= 4; ++piece) {
        // Pieces count from 1 but the array from 0, so piece 3 takes byPiece[2], which is wide.
        cases.emplace_back("Pieces/saturn" + std::to_string(piece), byPiece[piece - 1]);
        for (const char* body : kBodiesWithCutSlots) {
            cases.emplace_back("Pieces/slot_" + std::string(body) + "_" + std::to_string(piece),
                               byPiece[piece - 1]);
        }
    }
    for (const auto& [path, expected] : cases) {
        const Size size = PictureSize(path);
        EXPECT_EQ(size.width, expected.width) << path;
        EXPECT_EQ(size.height, expected.height) << path;
    }
}

namespace {

// A line of a sheet that names each sprite's own picture: "name path".
struct SheetLine {
    std::string name;
    std::string picture;
};

// Returns the entries in file order, which the index test depends on. Blank lines and lines
// starting with '#' are skipped, and a file that does not open gives an empty list.
std::vector<SheetLine> ReadSheet(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<SheetLine> lines;
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        SheetLine line;
        // Fields are split at white space, so neither a name nor a path may contain a space. A
        // line with one word leaves the picture empty, and further words are ignored.
        fields >> line.name >> line.picture;
        lines.push_back(line);
    }
    return lines;
}

// The share of a picture's pixels that are more than a quarter opaque, and whether its corner
// is see-through.
struct Coverage {
    double opaqueShare = 0;
    bool cornerClear = false;
};

// Needs a surface of 32-bit pixels, since it reads whole Uint32 values, so the caller converts the
// picture first.
Coverage PictureCoverage(SDL_Surface* picture) {
    const auto* pixels = static_cast<const Uint32*>(picture->pixels);
    // The pitch is in bytes, and dividing by 4 turns it into a step in pixels for the Uint32
    // pointer.
    const int pitch = picture->pitch / 4;
    auto alpha = [&](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixels[y * pitch + x], picture->format, &r, &g, &b, &a);
        return a;
    };
    long opaque = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            // The limit is exclusive: alpha 64 does not count as opaque, 65 does.
            opaque += alpha(x, y) > 64 ? 1 : 0;
        }
    }
    // The corner tested is the top left one, and it must be fully clear, so even alpha 1 fails.
    return {static_cast<double>(opaque) / (picture->w * picture->h), alpha(0, 0) == 0};
}

} // namespace

// The body sheet is kept as one picture per body, so a visit decodes its own body alone.
TEST(BodySheet, NamesTheTwelveBodiesInIndexOrderEachA512PixelPicture) {
    const auto lines = ReadSheet(kRoot / "Planets/planets2048.sheet");
    const auto english = BodyNames("english");
    // An assertion, because the loop uses the same index for both lists.
    ASSERT_EQ(lines.size(), english.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The sheet names its sprites in small letters, and the English table in its own order
        // decides which name belongs at each index.
        EXPECT_EQ(lines[i].name, AsShown(english[i], false)) << "sprite " << i;
        EXPECT_EQ(lines[i].picture, "Planets/planets2048/" + lines[i].name);
        EXPECT_EQ(PictureSize(lines[i].picture).width, 512) << lines[i].name;
        EXPECT_EQ(PictureSize(lines[i].picture).height, 512) << lines[i].name;
    }
}

TEST(BodySheet, EverySpriteShowsABodyOnATransparentBackground) {
    const auto lines = ReadSheet(kRoot / "Planets/planets2048.sheet");
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        const auto file = CookedStore().Find(line.picture, kPictureExtensions);
        // Must stop the test here, since the next line reads through the result.
        ASSERT_TRUE(file) << line.picture;
        SDL_Surface* loaded = IMG_Load(file->string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the check on the converted copy, because a failed assertion leaves the test
        // at once and would leak the loaded surface.
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        const Coverage coverage = PictureCoverage(picture);
        // For a picture of 512 by 512, this asks for at least 39,322 of its 262,144 pixels.
        EXPECT_GT(coverage.opaqueShare, 0.15) << line.name << " is mostly empty";
        EXPECT_TRUE(coverage.cornerClear) << line.name << " has no transparent background";
        SDL_FreeSurface(picture);
    }
}

namespace {

// A cooked picture as packed RGBA rows; empty when it does not load.
std::vector<std::uint8_t> Rgba(const std::filesystem::path& file, Size& size) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // SDL_FreeSurface does nothing with a null pointer, so a failed load needs no branch of its
    // own.
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> bytes;
    // On failure size is left as the caller set it. The atlas test passes in zero sizes, so its
    // size assertions then fail.
    if (rgba != nullptr) {
        size = {rgba->w, rgba->h};
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            // Copying row by row leaves out any padding at the end of a row, so a pixel's bytes
            // start at (y * width + x) * 4.
            bytes.insert(bytes.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
    }
    return bytes;
}

} // namespace

// The menu's double atlas is its atlas at twice the size, cut by the atlas's own .sheet: each
// 2 x 2 block of it, averaged, is close to the atlas's pixel there.
TEST(MenuAtlas, TheDoubleAtlasIsTheMenuAtlasAtTwiceTheSize) {
    Size normalSize;
    Size denseSize;
    const auto normal = Rgba(kRoot / "Planets/menubodies.png", normalSize);
    const auto dense = Rgba(kRoot / "Planets/menubodies@2x.png", denseSize);
    // The four size assertions also protect the loops below, which index both byte lists without
    // bounds checks.
    ASSERT_EQ(normalSize.width, 1024);
    ASSERT_EQ(normalSize.height, 768);
    ASSERT_EQ(denseSize.width, 2048);
    ASSERT_EQ(denseSize.height, 1536);
    EXPECT_FALSE(std::filesystem::exists(kRoot / "Planets/menubodies@2x.sheet"))
        << "the atlas's own .sheet cuts it";
    double alphaDifference = 0;
    for (int y = 0; y < normalSize.height; ++y) {
        for (int x = 0; x < normalSize.width; ++x) {
            int sum = 0;
            for (int i : {0, 1}) {
                for (int j : {0, 1}) {
                    // Byte 3 of a pixel is its alpha, so it is the bodies' outlines that are
                    // compared. The pixel at x 3, y 1 of the atlas is matched with columns 6 and 7
                    // of rows 2 and 3 in the double one.
                    sum += dense[((2 * y + i) * denseSize.width + 2 * x + j) * 4 + 3];
                }
            }
            // Dividing by 4.0 keeps the fraction: alphas of 255, 255, 0 and 0 average 127.5, which
            // differs from a stored 127 by 0.5.
            alphaDifference += std::abs(sum / 4.0 - normal[(y * normalSize.width + x) * 4 + 3]);
        }
    }
    // Averaged over all 786,432 pixels, empty ones included, on the alpha scale of 0 to 255. Small
    // differences along smoothed edges are therefore allowed.
    EXPECT_LT(alphaDifference / (normalSize.width * normalSize.height), 2.0)
        << "mean alpha difference: the same bodies in the same cells";
}

namespace {

// Whether a font file can draw every character of the given texts.
std::vector<std::string> MissingGlyphs(const std::string& font,
                                       const std::vector<std::string>& texts) {
    // Starts out holding the failure text and is cleared only once the font is open, so an empty
    // result means that the font opened and has every character.
    std::vector<std::string> missing{"(font did not open)"};
    if (TTF_Init() != 0) {
        return missing;
    }
    TTF_Font* opened = TTF_OpenFont((kRoot / font).string().c_str(), 32);
    if (opened != nullptr) {
        missing.clear();
        for (const auto& text : texts) {
            for (char32_t codepoint : Codepoints(text)) {
                // A space has nothing to draw, so the font need not provide a glyph for it. A
                // missing character is listed once for each time it occurs in the texts.
                if (codepoint != U' ' && !TTF_GlyphIsProvided32(opened, codepoint)) {
                    missing.push_back("U+" + std::to_string(static_cast<unsigned>(codepoint)));
                }
            }
        }
        // The font has to be closed before TTF_Quit shuts the library down.
        TTF_CloseFont(opened);
    }
    TTF_Quit();
    return missing;
}

} // namespace

TEST(Fonts, AndikaDrawsEveryLatinNameInSmallAndCapitalLetters) {
    std::vector<std::string> texts;
    for (const auto& language : Languages()) {
        // The Japanese names are checked against their own font in the next test.
        if (language.key == "japanese") {
            continue;
        }
        for (const auto& name : BodyNames(language.key)) {
            // Both forms are needed because a small letter and its capital are separate characters
            // with separate glyphs, so a font may have é without É.
            texts.push_back(AsShown(name, false));
            texts.push_back(AsShown(name, true));
        }
    }
    // Comparing with an empty list makes a failure print the missing characters themselves.
    EXPECT_EQ(MissingGlyphs("Fonts/Andika-Regular.ttf", texts), std::vector<std::string>{});
}

TEST(Fonts, TheJapaneseSubsetDrawsEveryJapaneseNameAndDescription) {
    auto texts = BodyNames("japanese");
    // Descriptions are drawn in this font too, and can hold characters that none of the names use.
    for (const auto& description : BodyDescriptions("japanese")) {
        texts.push_back(description);
    }
    // Adds the vowels of both kana scripts and the ten digits, so they are required even if no
    // name or description uses them.
    texts.emplace_back("あいうえお アイウエオ 0123456789");
    EXPECT_EQ(MissingGlyphs("Fonts/NotoSansJP-Subset.otf", texts), std::vector<std::string>{});
}

TEST(Fonts, ShipWithTheirLicences) {
    for (const char* licence : {"Fonts/OFL-Andika.txt", "Fonts/OFL-NotoSansCJK.txt"}) {
        std::ifstream in(kRoot / licence);
        std::stringstream text;
        // A licence file that does not open leaves the text empty, so the search finds nothing and
        // the test fails with its path.
        text << in.rdbuf();
        EXPECT_NE(text.str().find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos)
            << licence;
    }
}
