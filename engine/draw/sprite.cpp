/*
 * Turns resource paths into sprites: it finds the file in the store, chooses between a picture and
 * its double-density variant, and hands out one shared texture per file. LoadSprite and
 * LoadSpriteSheet both go through LoadTexture, which consults two process-wide tables, one of
 * textures already loaded and one of paths already reported or refused. A sheet is parsed into
 * entries first, and each entry then becomes either a whole picture of its own or a rectangle cut
 * from the sheet's picture. A missing or refused picture is logged at most once per path.
 */
#include "engine/draw/sprite.h"

#include "engine/scene/log.h"
#include "engine/scene/resource_store.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> kPictureExtensions{".png"};
constexpr std::array<std::string_view, 1> kSheetExtensions{".sheet"};

// Keyed by the path of the file really loaded, so a picture and its variant have separate entries.
// The map shares ownership, so a texture stays alive after the last sprite using it is gone.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& TextureCache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}

// Keeps the extension: "Items/imgitem7.png" gives "imgitem7.png". A path without a slash is
// returned whole.
std::string LeafName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

Sprite Sprite::Whole(std::shared_ptr<Texture> texture, std::string name) {
    Sprite sprite;
    // The size has to be read before the texture is moved from below. A null texture leaves the
    // rectangle at its default but still gets the name, which is how a sheet keeps the place of a
    // picture that failed to load.
    if (texture) {
        sprite.rect = {0, 0, static_cast<float>(texture->Width()),
                       static_cast<float>(texture->Height())};
    }
    sprite.texture = std::move(texture);
    sprite.name = std::move(name);
    return sprite;
}

Sprite Sprite::FromTextureRect(std::shared_ptr<Texture> texture, Rect bottomLeftOrigin,
                               Vec2 pivot) {
    Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.rect = bottomLeftOrigin;
    sprite.pivot = pivot;
    return sprite;
}

// The word count tells the two line forms apart: five words are a cut, two a whole picture. A
// malformed line adds no entry, so the sprites after it take lower indices.
std::vector<SheetEntry> ParseSheet(std::string_view text, std::string_view sourceName) {
    std::vector<SheetEntry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number logged is the one an editor
        // shows.
        ++number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(std::move(word));
        }
        SheetEntry entry;
        Rect& r = entry.topLeftOrigin;
        // With any other word count the stream is empty, the first extraction fails and cut is
        // false. "hero 0 32 64 48" reads as x 0, y 32, width 64, height 48. The end-of-text test
        // rejects a last word that is a number only in part, such as "48px".
        std::istringstream numbers(words.size() == 5 ? line : std::string());
        const bool cut = numbers >> entry.name >> r.x >> r.y >> r.width >> r.height &&
                         (numbers >> std::ws).eof();
        if (words.size() == 2) {
            entry.name = words[0];
            entry.picture = words[1];
        } else if (!cut) {
            LogError(std::string(sourceName) + ":" + std::to_string(number) +
                     ": expected \"name x y width height\" or \"name path\"");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// Pictures already reported missing or refused, by content folder and lookup key or by file:
// one line per path.
std::set<std::string>& ReportedMissing() {
    // Two kinds of key share the set: the store's root and lookup key joined by a newline, for
    // something not found, and a plain file path, for a file that was found but refused.
    static std::set<std::string> reported;
    return reported;
}

// The double-density variant to load in place of base, when the store's screen wants one and
// the content has a good one.
std::optional<std::filesystem::path> DenseVariant(const ResourceStore& store, std::string_view path,
                                                  const std::filesystem::path& base) {
    if (store.DrawScale() < kDoubleDensityFrom) {
        return std::nullopt;
    }
    const std::string variantPath = std::string(path) + std::string(kDoubleDensitySuffix);
    auto variant = store.Find(variantPath, kPictureExtensions);
    if (!variant || ReportedMissing().contains(variant->string())) {
        return std::nullopt;
    }
    if (TextureCache().contains(variant->string())) {
        return variant; // checked when it was first loaded
    }
    // Reading the variant at density 2 allows it twice the side limit. A 100x60 picture needs a
    // variant of exactly 200x120, since the sheet's rectangles are written for the base. A refusal
    // is remembered, so later calls return early and the base is used.
    const auto baseSize = PictureFileSize(base);
    const auto variantSize = PictureFileSize(*variant, 2);
    if (!baseSize || !variantSize || variantSize->first != 2 * baseSize->first ||
        variantSize->second != 2 * baseSize->second) {
        if (ReportedMissing().insert(variant->string()).second) {
            LogError("The picture " + variantPath + " is not twice the size of " +
                     std::string(path) + "; drawing " + std::string(path));
        }
        return std::nullopt;
    }
    return variant;
}

} // namespace

std::shared_ptr<Texture> LoadTexture(const ResourceStore& store, std::string_view path) {
    if (path.empty()) {
        return nullptr; // asked for no picture at all
    }
    const auto file = store.Find(path, kPictureExtensions);
    if (!file) {
        // A store with no root folder gets a null texture without a log line.
        if (!store.Root().empty() &&
            ReportedMissing().insert(store.Root().string() + "\n" + store.Key(path)).second) {
            LogError("No picture " + std::string(path) + " in " + store.Root().string());
        }
        return nullptr;
    }
    const auto variant = DenseVariant(store, path, *file);
    // This refers into file or variant, so both must stay in scope while it is used.
    const std::filesystem::path& chosen = variant ? *variant : *file;
    auto& cache = TextureCache();
    const std::string key = chosen.string();
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    if (ReportedMissing().contains(key)) {
        return nullptr; // refused when first asked for
    }
    std::string refusal;
    // LoadFile checks the header and the end chunk but decodes no pixels, so a sheet of many
    // pictures costs little until they are drawn.
    auto texture = Texture::LoadFile(chosen, variant ? 2 : 1, &refusal);
    if (!texture) {
        ReportedMissing().insert(key);
        LogError("Cannot read the picture " + key + ": " + refusal);
        return nullptr;
    }
    cache.emplace(key, texture);
    return texture;
}

Sprite LoadSprite(const ResourceStore& store, std::string_view path) {
    return Sprite::Whole(LoadTexture(store, path), LeafName(path));
}

std::vector<Sprite> LoadSpriteSheet(const ResourceStore& store, std::string_view path) {
    const auto text = store.Read(path, kSheetExtensions);
    if (!text) {
        auto texture = LoadTexture(store, path);
        if (!texture) {
            return {};
        }
        // Drawn whole, an atlas shows every sprite at once where one was meant: say so, once.
        if (ReportedMissing()
                .insert(store.Root().string() + "\n" + store.Key(path) + ".sheet")
                .second) {
            LogError("No sprite sheet " + std::string(path) + ".sheet in " + store.Root().string() +
                     " (missing, empty or unreadable); " + std::string(path) +
                     " is drawn as one sprite");
        }
        return {Sprite::Whole(texture, LeafName(path))};
    }
    const std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
    const std::vector<SheetEntry> entries = ParseSheet(view, std::string(path) + ".sheet");
    // The sheet's own picture is looked up only if some entry cuts from it, so a sheet made up of
    // separate pictures logs nothing about lacking one.
    const bool cutsPicture = std::any_of(entries.begin(), entries.end(),
                                         [](const SheetEntry& e) { return e.picture.empty(); });
    const auto texture = cutsPicture ? LoadTexture(store, path) : nullptr;
    if (cutsPicture && !texture) {
        return {};
    }
    std::vector<Sprite> sprites;
    for (const SheetEntry& entry : entries) {
        if (!entry.picture.empty()) {
            sprites.push_back(Sprite::Whole(LoadTexture(store, entry.picture), entry.name));
            continue;
        }
        const Rect& r = entry.topLeftOrigin;
        // Turns the top-left origin into the bottom-left one sprites use. In a picture 256 high, a
        // cut at y 32 with height 64 gets y 256 - 32 - 64 = 160. The texture is not null here,
        // because an entry without a picture makes cutsPicture true and a failed load has already
        // returned.
        const Rect flipped{r.x, static_cast<float>(texture->Height()) - r.y - r.height, r.width,
                           r.height};
        Sprite sprite = Sprite::FromTextureRect(texture, flipped);
        sprite.name = entry.name;
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

} // namespace engine
