#pragma once
// Records that between them give every member a value that would show a swapped, dropped or
// mangled member: both truth values in each flag, both ends of each int, 0 and 0.8 speeds, and
// an empty, a null, an accented, a Japanese and a long language text.

#include "core/gameDataSerialize.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

struct SampleCase {
    std::string label;
    gameDataSerialize record;
};

inline std::vector<SampleCase> SampleRecords() {
    const auto make = [](bool first, std::int32_t levels, std::optional<std::string> language,
                         bool hint, float speed, std::int32_t category, bool caps, bool sounds,
                         bool narration) {
        return gameDataSerialize{first,  levels,   std::move(language), hint, speed, category, caps,
                                 sounds, narration};
    };
    std::string longText;
    for (int i = 0; i < 100; ++i) {
        longText += "日本語"; // 900 bytes: a length prefix of two 7-bit groups
    }
    return {
        {"FirstRunDefaults", gameDataSerialize::FirstRunDefaults()},
        {"EmptyLanguageSlowSpeed", make(false, 12, "", false, 0.8F, 2, false, false, false)},
        {"NullLanguageExtremes",
         make(true, INT_MAX, std::nullopt, true, 0.0F, INT_MIN, false, true, false)},
        {"AlternatingFlags", make(false, 7, "japanese", true, 0.8F, -1, true, false, true)},
        {"AccentedLanguage", make(true, 0, "français", false, 0.8F, 1, false, true, true)},
        {"LongJapaneseLanguage", make(false, -5, longText, true, 1.5F, 40, true, true, false)},
    };
}

/// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.label;
}
