// Each letter is named the way a teacher of its language names it and each body name is said
// right: the text the cook gives the speech engine, looked up in content/tables as the cook
// looks it up, is checked against the phonemes the engine makes of it. The tables list every
// letter and name that needed a respelling, and a sample of those that were right as written.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Row = std::map<std::string, std::string>;

std::filesystem::path TablePath(const std::string& name) {
    return std::filesystem::path(LO_CONTENT_SOURCE_DIR) / "tables" / name;
}

// The cook's table format: '#' comments, a header line, then tab-separated rows.
std::vector<Row> ReadTable(const std::string& name) {
    std::ifstream in(TablePath(name));
    std::vector<Row> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) {
            cells.push_back(cell);
        }
        if (line.back() == '\t') {
            cells.emplace_back();
        }
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

const std::string& Cell(const Row& row, const std::string& column) {
    static const std::string none;
    const auto found = row.find(column);
    return found == row.end() ? none : found->second;
}

const Row* FindRow(const std::vector<Row>& rows, const Row& match) {
    for (const auto& row : rows) {
        bool all = true;
        for (const auto& [column, value] : match) {
            all = all && Cell(row, column) == value;
        }
        if (all) {
            return &row;
        }
    }
    return nullptr;
}

// What the cook makes the engine say for a shown letter or name, as its tables give it.
std::string SpokenText(const std::string& language, const std::string& shown) {
    static const auto letters = ReadTable("letter_names.tsv");
    static const auto names = ReadTable("spoken_names.tsv");
    if (const Row* letter = FindRow(letters, {{"language", language}, {"letter", shown}})) {
        return Cell(*letter, "spoken");
    }
    const Row* name = FindRow(names, {{"language", language}, {"name", shown}});
    return name ? Cell(*name, "spoken") : shown;
}

std::string VoiceOf(const std::string& language, const std::string& column) {
    static const auto voices = ReadTable("voices.tsv");
    const Row* voice = FindRow(voices, {{"language", language}});
    return voice ? Cell(*voice, column) : "";
}

// Runs a command whose only outside input is a file we wrote; returns what it printed.
std::string Run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) {
        return out;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    return out;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \n\t");
    const auto last = text.find_last_not_of(" \n\t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

class TextFile {
public:
    explicit TextFile(const std::string& text) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lo-pronunciation-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            m_path = pattern;
            std::ofstream(m_path) << text << '\n';
        }
    }
    ~TextFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string EspeakPhonemes(const std::string& language, const std::string& text) {
    const TextFile file(text);
    return Trimmed(Run("espeak-ng -q --ipa -v '" + VoiceOf(language, "voice") + "' -f '" +
                       file.Path() + "' 2>/dev/null"));
}

// Festival's phones for a text in the voice the English narration uses, space separated.
std::string FestivalPhones(const std::string& text) {
    const TextFile script("(voice_" + VoiceOf("english", "voice") +
                          ")\n(set! utt (utt.synth (Utterance Text \"" + text +
                          "\")))\n(mapcar (lambda (s) (format t \"%s \" (item.name s))) "
                          "(utt.relation.items utt 'Segment))\n");
    std::string phones;
    std::stringstream words(Run("festival --batch '" + script.Path() + "' 2>/dev/null"));
    for (std::string phone; words >> phone;) {
        if (phone != "pau") {
            phones += (phones.empty() ? "" : " ") + phone;
        }
    }
    return phones;
}

struct Case {
    const char* language;
    const char* shown; // the small letter or name as the game shows it
    const char* phonemes;
};

// espeak-ng prints "??" for its German vocalised-r vowel UR ([ʊɐ]), which has no IPA letter
// of its own in its tables.
constexpr Case kEspeakCases[] = {
    // Respelled: the open vowels of letter names, and the names espeak-ng misread.
    {"italian", "e", "ˈɛː"},
    {"italian", "l", "ˈɛlle"},
    {"italian", "giove", "dʒˈɔve"},
    {"spanish", "neptuno", "nebtˈuno"},
    {"german", "f", "ˈɛf"},
    {"german", "l", "ˈɛl"},
    {"german", "m", "ˈɛm"},
    {"german", "n", "ˈɛn"},
    {"german", "x", "ˈɪks"},
    {"german", "mond", "mˈoːnt"},
    {"german", "komet", "komˈeːt"},
    {"german", "saturn", "zatˈ??n"},
    {"german", "neptun", "nɛptˈuːn"},
    {"french", "f", "ˈɛf"},
    {"french", "m", "ˈɛm"},
    {"french", "s", "ˈɛs"},
    {"french", "q", "kˈy"},
    {"french", "jupiter", "ʒypitˈɛʁ"},
    // Right as written.
    {"italian", "m", "ˈɛmme"},
    {"italian", "o", "ˈɔː"},
    {"italian", "mercurio", "merkˈurio"},
    {"spanish", "g", "xˈe"},
    {"spanish", "júpiter", "xˈupiteɾ"},
    {"spanish", "venus", "bˈenus"},
    {"german", "e", "ˈeː"},
    {"german", "merkur", "mɛɾkˈuːɾ"},
    {"german", "sonne", "zˈɔnə"},
    {"french", "l", "ˈɛl"},
    {"french", "e", "ˈə"},
    {"french", "comète", "komˈɛt"},
};

constexpr Case kFestivalCases[] = {
    // Respelled: Festival reads "a" as the article and "aitch" without its vowel.
    {"english", "a", "ey"},
    {"english", "h", "ey ch"},
    // Right as written.
    {"english", "m", "eh m"},
    {"english", "y", "w ay"},
    {"english", "comet", "k aa m ax t"},
    {"english", "jupiter", "jh uw p ax t er"},
};

} // namespace

TEST(Pronunciation, EachRespelledAndSampledTextGivesTheTeachersPhonemes) {
    ASSERT_EQ(VoiceOf("german", "engine"), "espeak-ng");
    for (const auto& c : kEspeakCases) {
        ASSERT_EQ(VoiceOf(c.language, "engine"), "espeak-ng") << c.language;
        const auto spoken = SpokenText(c.language, c.shown);
        ASSERT_FALSE(spoken.empty()) << c.language << " " << c.shown;
        EXPECT_EQ(EspeakPhonemes(c.language, spoken), c.phonemes)
            << c.language << " " << c.shown << " spoken as " << spoken;
    }
}

TEST(Pronunciation, EnglishLettersAndNamesGiveTheirPhonesInFestival) {
    ASSERT_EQ(VoiceOf("english", "engine"), "festival");
    for (const auto& c : kFestivalCases) {
        const auto spoken = SpokenText(c.language, c.shown);
        EXPECT_EQ(FestivalPhones(spoken), c.phonemes) << c.shown << " spoken as " << spoken;
    }
}

// No two bodies of a language may sound alike (Japanese: japanese_accent_test.cpp).
TEST(Pronunciation, NoTwoBodiesOfALanguageSoundAlike) {
    static const auto names = ReadTable("names.tsv");
    for (const char* language : {"italian", "spanish", "german", "french"}) {
        std::set<std::string> heard;
        for (const auto& row : names) {
            std::string shown = Cell(row, language);
            for (auto& ch : shown) {
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            const auto phonemes = EspeakPhonemes(language, SpokenText(language, shown));
            EXPECT_FALSE(phonemes.empty()) << language << " " << shown;
            EXPECT_TRUE(heard.insert(phonemes).second)
                << language << " " << shown << " sounds like another body: " << phonemes;
        }
    }
}
