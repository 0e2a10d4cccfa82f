#pragma once
// Unicode-aware handling of the names the child sees (utf8proc): capitals and small letters,
// and splitting a name into the letters a tile shows. "é", "ü" or "水" count as one letter,
// also when the text spells "é" as "e" plus a combining accent.

#include <string>
#include <string_view>
#include <vector>

/// Text operations on UTF-8 names.
class UnicodeText {
public:
    /// The text in capitals, composed (NFC): "vénus" gives "VÉNUS"; scripts without case stay.
    /// Invalid UTF-8 comes back unchanged.
    static std::string ToUpper(std::string_view text);
    /// The text in small letters, composed (NFC). Invalid UTF-8 comes back unchanged.
    static std::string ToLower(std::string_view text);
    /// The user-perceived characters (grapheme clusters) of the composed text, in order.
    /// Invalid UTF-8 is split into single bytes.
    static std::vector<std::string> SplitCharacters(std::string_view text);
};
