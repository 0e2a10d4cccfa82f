#pragma once
// Fonts for text labels, chosen per character.
//
// Latin (and every other alphabetic) text uses the beginning-reader font Andika; kana, kanji
// and full-width forms use a Japanese font. The cooked fonts are looked for in the content
// folder (Fonts/Andika-Regular and Fonts/NotoSansJP-Subset, .ttf or .otf); while they are
// missing, system fonts stand in (Andika or DejaVu Sans, Noto Sans CJK).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

class ResourceStore;
struct RequiredResource;

/// The two font roles.
enum class FontRole { Latin, Japanese };

/// The role that draws a Unicode code point.
FontRole RoleOf(char32_t codePoint);

/// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
/// Encodes code points as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

/// Font files for each role, found once per content folder.
struct FontFiles {
    std::optional<std::filesystem::path> latin;
    std::optional<std::filesystem::path> japanese;
};

/// The cooked fonts, for a game that will not start on the system's stand-ins; a file that does
/// not open as a font or cannot draw a letter counts as missing.
std::vector<RequiredResource> FontResources();

/// Finds the font files under the content folder, falling back to system fonts.
FontFiles FindFontFiles(const ResourceStore& store);

/// An open font of a role at a pixel size, kept open for the process; nullptr without a file.
_TTF_Font* OpenFont(const FontFiles& files, FontRole role, int pixelSize);

} // namespace engine
