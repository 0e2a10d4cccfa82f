/*
 * Chooses a font for a character, finds its file and opens it at a size, and converts text to and
 * from UTF-8. RoleOf picks the role, FindFontFiles gives each role a path from the store or else
 * from the system, and OpenFont turns role and size into a shared open font. FontResources
 * describes the store's fonts alone, each with a check that draws a letter.
 */
#include "engine/draw/font_library.h"

#include "engine/draw/sdl_handles.h"
#include "engine/scene/log.h"
#include "engine/scene/resource_store.h"

#include <array>
#include <map>

namespace engine {
namespace {

constexpr std::string_view kLatinFont = "Fonts/Andika-Regular";
constexpr std::string_view kJapaneseFont = "Fonts/NotoSansJP-Subset";
constexpr int kCheckSize = 32;

constexpr std::array<const char*, 2> kSystemLatin{
    "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr std::array<const char*, 2> kSystemJapanese{
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Both ends belong to the range.
struct CodeRange {
    char32_t first;
    char32_t last;
};
// CJK radicals to Yi, compatibility ideographs, full-width forms.
constexpr std::array<CodeRange, 3> kJapaneseRanges{{
    {0x2E80, 0xA4CF},
    {0xF900, 0xFAFF},
    {0xFF00, 0xFFEF},
}};

std::optional<std::filesystem::path> FirstExisting(std::span<const char* const> files) {
    for (const char* file : files) {
        // With an error code passed in, a path that cannot be examined counts as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            return std::filesystem::path(file);
        }
    }
    return std::nullopt;
}

// Writes one to four bytes, the lead byte holding the top bits and each following byte six more.
// U+661F takes the three-byte branch and gives 0xE6, 0x98, 0x9F.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// A font file that opens but cannot draw (cut short, its glyphs gone) would give a game with no
// text, so the check draws one letter the game shows in that font.
ResourceCheck DrawsLetter(std::string_view letter) {
    // The check keeps only a view of the letter, so the text behind it must outlive the check; the
    // literals passed by FontResources do.
    return [letter](const std::filesystem::path& file) -> std::optional<std::string> {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            return std::string("cannot be tried: ") + TTF_GetError();
        }
        const sdl::FontPtr font(TTF_OpenFont(file.string().c_str(), kCheckSize));
        if (!font) {
            return std::string("is not a font: ") + TTF_GetError();
        }
        const sdl::SurfacePtr drawn(TTF_RenderUTF8_Blended(font.get(), std::string(letter).c_str(),
                                                           SDL_Color{0, 0, 0, 255}));
        if (!drawn) {
            return "opens but cannot draw \"" + std::string(letter) + "\": " + TTF_GetError();
        }
        return std::nullopt;
    };
}

} // namespace

// Whatever lies outside the ranges is Latin: U+3042 falls in the first range, U+00E9 in none.
FontRole RoleOf(char32_t codePoint) {
    for (const CodeRange& range : kJapaneseRanges) {
        if (codePoint >= range.first && codePoint <= range.last) {
            return FontRole::Japanese;
        }
    }
    return FontRole::Latin;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; 0 marks a byte that cannot start a character,
        // such as a stray continuation byte.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Tested before the loop, which would otherwise read past the end of a sequence that is
        // cut short.
        bool valid = length > 0 && i + length <= text.size();
        // The mask drops the length bits. For 0xE6 0x98 0x9F it leaves 6, and the two following
        // bytes make that 0x198 and then 0x661F.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            valid = IsContinuation(byte);
            code = (code << 6) | (byte & 0x3F);
        }
        out.push_back(valid ? code : U'\uFFFD');
        // A bad sequence costs one byte, so what follows is read afresh: 0xE6 before "AB" gives
        // U+FFFD, A, B.
        i += valid ? length : 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

std::vector<RequiredResource> FontResources() {
    return {{std::string(kLatinFont), {".ttf", ".otf"}, DrawsLetter("Aa")},
            {std::string(kJapaneseFont), {".otf", ".ttf"}, DrawsLetter("\u661f")}};
}

FontFiles FindFontFiles(const ResourceStore& store) {
    constexpr std::array<std::string_view, 2> kFontExtensions{".ttf", ".otf"};
    FontFiles files;
    files.latin = store.Find(kLatinFont, kFontExtensions);
    if (!files.latin) {
        files.latin = FirstExisting(kSystemLatin);
    }
    files.japanese = store.Find(kJapaneseFont, kFontExtensions);
    if (!files.japanese) {
        files.japanese = FirstExisting(kSystemJapanese);
    }
    return files;
}

_TTF_Font* OpenFont(const FontFiles& files, FontRole role, int pixelSize) {
    const auto& file = role == FontRole::Latin ? files.latin : files.japanese;
    if (!file) {
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        LogError(std::string("Cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    // Keyed by path and pixel size. The map owns the fonts and no entry is removed, so callers
    // must not close what they get.
    static std::map<std::pair<std::string, int>, sdl::FontPtr> open;
    auto key = std::make_pair(file->string(), pixelSize);
    auto found = open.find(key);
    if (found == open.end()) {
        sdl::FontPtr font(TTF_OpenFont(key.first.c_str(), pixelSize));
        if (!font) {
            LogError("Cannot open the font " + key.first);
        }
        // A failed open is stored too, as null, so it is logged once for that file and size and
        // not tried again.
        found = open.emplace(std::move(key), std::move(font)).first;
    }
    return found->second.get();
}

} // namespace engine
