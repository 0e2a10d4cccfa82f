#pragma once
// What the content checks take from the game's tables: the body names per language, the audio
// suffix of each language, and the rules for turning a shown name into a clip path.

#include <string>
#include <string_view>
#include <vector>

namespace content_check {

/// The six language keys with their audio suffix.
struct Language {
    std::string key;
    std::string suffix;
};
const std::vector<Language>& Languages();

/// The twelve names of a language as the tables store them.
std::vector<std::string> BodyNames(const std::string& languageKey);

/// The descriptions of a language, by table index.
std::vector<std::string> BodyDescriptions(const std::string& languageKey);

/// The game's cleaning of a letter or word into a resource name (exact, case-sensitive).
std::string SafeFilePath(std::string_view text);

/// The name as the anagram shows it: all capitals when capitals are on, else all small.
std::string AsShown(std::string_view name, bool capitalsOn);

/// The characters of UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> Characters(std::string_view text);

/// The Unicode code points of UTF-8 text.
std::vector<char32_t> Codepoints(std::string_view text);

/// The three narration paths the game forms for a shown name.
std::string WordPath(std::string_view shownName, std::string_view suffix);
std::string LetterPath(std::string_view shownLetter, std::string_view suffix);
std::string DetailsPath(std::string_view shownName);

} // namespace content_check
