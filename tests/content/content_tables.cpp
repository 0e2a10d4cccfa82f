#include "content_tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utf8proc.h>

namespace content_check {

const std::vector<Language>& Languages() {
    static const std::vector<Language> languages = {
        {"english", ""},  {"italian", "it"}, {"spanish", "es"},
        {"german", "de"}, {"french", "fr"},  {"japanese", "jp"},
    };
    return languages;
}

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string EncodeUtf8(utf8proc_int32_t codepoint) {
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(codepoint, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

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

} // namespace

// The rows of a table of content/tables, as cells, after its header line.
std::vector<std::vector<std::string>> ReadTable(const std::string& name,
                                                std::vector<std::string>& header) {
    std::ifstream file(std::string(LO_CONTENT_SOURCE_DIR) + "/tables/" + name);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (header.empty()) {
            header = SplitTabs(line);
        } else {
            rows.push_back(SplitTabs(line));
        }
    }
    return rows;
}

std::size_t Column(const std::vector<std::string>& header, std::string_view name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

std::vector<std::string> BodyNames(const std::string& languageKey) {
    std::vector<std::string> header;
    const auto rows = ReadTable("names.tsv", header);
    const auto column = Column(header, languageKey);
    std::vector<std::string> names;
    for (const auto& row : rows) {
        if (column < row.size()) {
            names.push_back(row[column]);
        }
    }
    return names;
}

std::vector<std::string> BodyDescriptions(const std::string& languageKey) {
    std::vector<std::string> header;
    const auto rows = ReadTable("descriptions.tsv", header);
    const auto language = Column(header, "language");
    const auto text = Column(header, "text");
    std::vector<std::string> descriptions;
    for (const auto& row : rows) {
        if (language < row.size() && text < row.size() && row[language] == languageKey) {
            descriptions.push_back(row[text]);
        }
    }
    return descriptions;
}

std::string SafeFilePath(std::string_view text) {
    std::string cleaned(text);
    ReplaceAll(cleaned, "é", "efr");
    ReplaceAll(cleaned, "ú", "uses");
    ReplaceAll(cleaned, "ó", "oses");
    return cleaned;
}

std::string AsShown(std::string_view name, bool capitalsOn) {
    std::string shown;
    ForEachCodepoint(name, [&](utf8proc_int32_t codepoint) {
        shown += EncodeUtf8(capitalsOn ? utf8proc_toupper(codepoint) : utf8proc_tolower(codepoint));
    });
    return shown;
}

std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    ForEachCodepoint(
        text, [&](utf8proc_int32_t codepoint) { characters.push_back(EncodeUtf8(codepoint)); });
    return characters;
}

std::vector<char32_t> Codepoints(std::string_view text) {
    std::vector<char32_t> codepoints;
    ForEachCodepoint(text, [&](utf8proc_int32_t codepoint) {
        codepoints.push_back(static_cast<char32_t>(codepoint));
    });
    return codepoints;
}

std::string WordPath(std::string_view shownName, std::string_view suffix) {
    return "Sounds/WordsAudio/" + SafeFilePath(shownName) + std::string(suffix);
}

std::string LetterPath(std::string_view shownLetter, std::string_view suffix) {
    return "Sounds/LettersAudio/" + SafeFilePath(shownLetter) + std::string(suffix);
}

std::string DetailsPath(std::string_view shownName) {
    return "Sounds/Details/" + SafeFilePath(shownName) + "_details";
}

} // namespace content_check
