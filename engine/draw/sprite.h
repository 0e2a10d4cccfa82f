#pragma once
// Sprites: a rectangle of a texture with a pivot, and loading them by resource path.
//
// A single sprite is a PNG ("Items/imgitem7.png"). A sprite sheet is a PNG with a text file of
// the same name and the extension .sheet beside it: '#' starts a comment line, then one line per
// sprite in index order, "name x y width height", in the picture's pixels with the origin at the
// top-left corner and y down (as image editors show them). A line may instead be "name path":
// that sprite is the whole picture at the resource path given, so a sheet can be kept as one
// picture per sprite, and a run that shows one sprite decodes only that one; a sheet whose
// lines all name pictures needs no picture of its own. A sprite whose picture is missing or
// refused keeps its place in the sheet, empty, with the picture's log line. A sheet without its
// .sheet file is one sprite, the whole picture, with one log line naming the missing file.
// Loaded textures are kept per file for the life of the process.
//
// Density variants. A picture "NAME" may have a double-size variant "NAME@2x" beside it. When
// the store's draw scale is kDoubleDensityFrom or more, the variant is loaded instead, as a
// density-2 texture (texture.h): it reports NAME's size and is cut by NAME's rectangles and
// NAME.sheet, so scenes never know which one they got. A picture without a variant loads as it
// is, silently (most have none); a variant that is not exactly twice NAME's size is refused
// with one log line and NAME is used.

#include "engine/draw/texture.h"
#include "engine/scene/math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceStore;

/// The draw scale from which double-density variants are loaded: the midpoint of the two
/// densities, so each screen gets the nearer one. Below it a variant would be drawn at less
/// than three quarters of its size, four times the memory for detail the screen cannot show.
/// From it on, NAME would be drawn enlarged by half or more (soft), while the variant is drawn
/// at three quarters of its size or more, well inside what linear filtering shrinks cleanly
/// (down to a half). 1.5 is also the lowest of the usual high-density desktop settings.
inline constexpr float kDoubleDensityFrom = 1.5f;
/// Whether a store drawing at either scale loads the same variant of every picture.
inline bool SameDensityVariants(float scale, float other) {
    return (scale >= kDoubleDensityFrom) == (other >= kDoubleDensityFrom);
}
/// What a resource path ends with for its double-density variant.
inline constexpr std::string_view kDoubleDensitySuffix = "@2x";

/// A part of a texture to draw.
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// The part, in texture pixels with the origin bottom-left and y up.
    Rect rect;
    /// The pivot as fractions of the rectangle (0.5, 0.5 is its centre).
    Vec2 pivot{0.5f, 0.5f};
    std::string name;

    /// True when there is a texture to draw.
    explicit operator bool() const { return texture != nullptr; }
    /// The whole texture as a sprite.
    static Sprite Whole(std::shared_ptr<Texture> texture, std::string name = {});
    /// A sprite cut from texture at rect, given with the origin at the bottom-left corner and
    /// y up (the puzzle's cut rectangles), with a pivot as fractions of the rectangle.
    static Sprite FromTextureRect(std::shared_ptr<Texture> texture, Rect bottomLeftOrigin,
                                  Vec2 pivot = {0.5f, 0.5f});
};

/// One line of a .sheet file, as written (origin top-left, y down).
struct SheetEntry {
    std::string name;
    Rect topLeftOrigin;
    /// The resource path of the sprite's own picture; empty for a part of the sheet's picture.
    std::string picture;
};

/// Reads the text of a .sheet file; malformed lines are skipped with one log line each.
std::vector<SheetEntry> ParseSheet(std::string_view text, std::string_view sourceName = "sheet");

/// Loads the sprite at a resource path (the whole picture); empty when there is none.
Sprite LoadSprite(const ResourceStore& store, std::string_view path);
/// Loads every sprite of a sheet in index order; empty when there is no picture.
std::vector<Sprite> LoadSpriteSheet(const ResourceStore& store, std::string_view path);
/// Loads the texture at a resource path, cached per file; nullptr when there is none.
std::shared_ptr<Texture> LoadTexture(const ResourceStore& store, std::string_view path);

} // namespace engine
