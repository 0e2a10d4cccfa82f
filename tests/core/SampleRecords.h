#pragma once
// Records that between them give every member a value that would show a swapped, dropped or
// mangled member: both truth values in each flag, both ends of each int, 0 and 0.8 speeds, and
// an empty, a null, an accented, a Japanese and a long language text, and texts of 128 and
// 16384 bytes.

#include "core/gameDataSerialize.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

struct SampleCase {
    std::string label;
    gameDataSerialize record;
};

/// A record from its nine values in the record's order.
inline gameDataSerialize MakeRecord(bool first, std::int32_t levels,
                                    std::optional<std::string> language, bool hint, float speed,
                                    std::int32_t category, bool caps, bool sounds, bool narration) {
    return gameDataSerialize{first,  levels,   std::move(language), hint, speed, category, caps,
                             sounds, narration};
}

inline std::vector<SampleCase> SampleRecords() {
    const auto make = MakeRecord;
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
        // The first lengths that need a second and a third 7-bit group.
        {"Language128Bytes",
         make(true, 3, std::string(128, 'a'), false, 0.8F, 4, true, false, true)},
        {"Language16384Bytes",
         make(false, 9, std::string(16384, 'b'), true, 0.8F, 6, false, true, false)},
    };
}

/// Records the settings store gives back as they are: the same variety of flags, speeds and
/// counters, with each body number's ends and every language key (a load reads any other body
/// number or language as its first-run value).
inline std::vector<SampleCase> StoreRecords() {
    return {
        {"FirstRunDefaults", gameDataSerialize::FirstRunDefaults()},
        {"ItalianLastBodySlow",
         MakeRecord(false, 12, "italian", false, 0.8F, 2, false, false, false)},
        {"SpanishOverviewExtremes",
         MakeRecord(true, 0, "spanish", true, 0.0F, INT_MIN, false, true, false)},
        {"JapaneseAlternatingFlags",
         MakeRecord(false, 7, "japanese", true, 0.8F, -1, true, false, true)},
        {"FrenchSun", MakeRecord(true, 1, "french", false, 0.8F, 1, false, true, true)},
        {"GermanCounterAtItsEnd",
         MakeRecord(false, 5, "german", true, 1.5F, INT_MAX, true, true, false)},
    };
}

/// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.label;
}
