/*
 * Gives the content checks the game's texts and the clip paths formed from them, by forwarding to
 * Constants and UnicodeText. A language key from Languages selects the names and descriptions;
 * AsShown sets a name's case, and the path functions turn a text into a resource path. Those do
 * not call AsShown, so the caller settles the case first.
 */
#include "content_tables.h"

#include "core/Constants.h"
#include "core/UnicodeText.h"

#include <utf8proc.h>

namespace content_check {

namespace {

// Steps by the byte count utf8proc reports: C3 A9 is visited once, as U+00E9, and advances two
// bytes. Malformed UTF-8 gives a negative count, which ends the walk before visit and drops the
// rest of the text.
template <typename Visit> void ForEachCodepoint(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t codepoint = 0;
        const auto used = utf8proc_iterate(bytes, left, &codepoint);
        if (used <= 0) {
            return;
        }
        visit(codepoint);
        bytes += used;
        left -= used;
    }
}

std::vector<std::string> Strings(const Constants::Table& table) {
    return {table.begin(), table.end()};
}

} // namespace

// The paths are formed with the game's own tables and rules, so the checks see exactly what
// the game will ask for.
const std::vector<Language>& Languages() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Language> languages = [] {
        std::vector<Language> made;
        for (const char* key : {"english", "italian", "spanish", "german", "french", "japanese"}) {
            made.push_back({key, std::string(Constants::LanguageAudioSet(key))});
        }
        return made;
    }();
    return languages;
}

std::vector<std::string> BodyNames(const std::string& languageKey) {
    return Strings(Constants::ObjName(languageKey));
}

std::vector<std::string> BodyDescriptions(const std::string& languageKey) {
    return Strings(Constants::ObjDescription(languageKey));
}

std::string SafeFilePath(std::string_view text) {
    return Constants::SafeFilePath(text);
}

std::string AsShown(std::string_view name, bool capitalsOn) {
    return capitalsOn ? UnicodeText::ToUpper(name) : UnicodeText::ToLower(name);
}

std::vector<std::string> Characters(std::string_view text) {
    return UnicodeText::SplitCharacters(text);
}

// A base letter followed by a combining mark yields two entries here. Malformed text yields only
// the code points before the fault.
std::vector<char32_t> Codepoints(std::string_view text) {
    std::vector<char32_t> codepoints;
    ForEachCodepoint(text, [&](utf8proc_int32_t codepoint) {
        codepoints.push_back(static_cast<char32_t>(codepoint));
    });
    return codepoints;
}

// The suffix is appended after SafeFilePath has run, so it reaches the path unchanged.
std::string WordPath(std::string_view shownName, std::string_view suffix) {
    return "Sounds/WordsAudio/" + SafeFilePath(shownName) + std::string(suffix);
}

std::string LetterPath(std::string_view shownLetter, std::string_view suffix) {
    return "Sounds/LettersAudio/" + SafeFilePath(shownLetter) + std::string(suffix);
}

// Takes no suffix argument: the path depends on the shown name alone.
std::string DetailsPath(std::string_view shownName) {
    return "Sounds/Details/" + SafeFilePath(shownName) + "_details";
}

} // namespace content_check
