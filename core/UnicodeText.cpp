/*
 * Changes the case of UTF-8 text and cuts it into visible letters with utf8proc. Both jobs start
 * in Composed, which gives NFC bytes or null for invalid UTF-8, and each caller picks its own
 * fallback for null.
 */
#include "core/UnicodeText.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace {

// utf8proc_map allocates its result with malloc, so it must go back through free, not delete.
struct FreeDeleter {
    void operator()(utf8proc_uint8_t* p) const { std::free(p); }
};

// The NFC form of text and its length, or null when text is not valid UTF-8.
std::unique_ptr<utf8proc_uint8_t, FreeDeleter> Composed(std::string_view text,
                                                        utf8proc_ssize_t& length) {
    utf8proc_uint8_t* out = nullptr;
    length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                          static_cast<utf8proc_ssize_t>(text.size()), &out,
                          static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // A negative length is a utf8proc error code. Empty text is no error: it gives length 0 and a
    // buffer that is not null.
    if (length < 0) {
        return nullptr;
    }
    return std::unique_ptr<utf8proc_uint8_t, FreeDeleter>(out);
}

template <class Map> std::string MapCase(std::string_view text, Map map) {
    utf8proc_ssize_t length = 0;
    const auto composed = Composed(text, length);
    if (!composed) {
        return std::string(text);
    }
    std::string mapped;
    utf8proc_int32_t cp = 0;
    for (utf8proc_ssize_t at = 0; at < length;) {
        // The composed bytes are valid UTF-8, so each step moves forward by at least one byte and
        // the loop ends.
        at += utf8proc_iterate(composed.get() + at, length - at, &cp);
        utf8proc_uint8_t bytes[4];
        const auto n = utf8proc_encode_char(map(cp), bytes);
        mapped.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    // A mapped letter may have a composed form of its own.
    utf8proc_ssize_t finalLength = 0;
    const auto result = Composed(mapped, finalLength);
    // Empty text ends here with length 0.
    if (!result || finalLength <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(result.get()),
                       static_cast<std::size_t>(finalLength));
}

} // namespace

std::string UnicodeText::ToUpper(std::string_view text) {
    return MapCase(text, utf8proc_toupper);
}

std::string UnicodeText::ToLower(std::string_view text) {
    return MapCase(text, utf8proc_tolower);
}

std::vector<std::string> UnicodeText::SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    utf8proc_ssize_t length = 0;
    const auto composed = Composed(text, length);
    if (!composed) {
        for (char c : text) {
            characters.emplace_back(1, c);
        }
        return characters;
    }
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    for (utf8proc_ssize_t at = 0; at < length;) {
        utf8proc_int32_t cp = 0;
        const auto n = utf8proc_iterate(composed.get() + at, length - at, &cp);
        const char* bytes = reinterpret_cast<const char*>(composed.get() + at);
        // The first code point has no predecessor and opens the list, so back() below has an
        // entry. The state is carried from pair to pair because some breaks depend on more than
        // two code points: four regional indicators make two flags. "x" plus U+0301 has no
        // composed form, so its 1 and 2 bytes join in one entry.
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) {
            characters.emplace_back(bytes, static_cast<std::size_t>(n));
        } else {
            characters.back().append(bytes, static_cast<std::size_t>(n));
        }
        previous = cp;
        at += n;
    }
    return characters;
}
