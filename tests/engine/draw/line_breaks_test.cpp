/*
 * Checks where text is cut into lines and that spaces are preferred over the other places the
 * rules allow. The table gives each text a width and the lines it should yield; Lines runs the
 * breaker with a ruler that counts code points, so every expected result can be checked by
 * counting characters without a font. A last test looks one step earlier, at the break class given
 * to each character before any width is involved.
 */
#include "engine/draw/line_breaks.h"

#include "engine/draw/font_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every code point one unit wide, so a width is a count of characters.
float CountOf(std::u32string_view run) {
    return static_cast<float>(run.size());
}

// The spans are begin and end offsets into the text, end excluded, so comparing the cut pieces
// also shows which spaces and line feeds were dropped.
std::vector<std::u32string> Lines(std::u32string_view text, float width) {
    std::vector<std::u32string> lines;
    for (const engine::LineSpan& span : engine::BreakLines(text, width, CountOf)) {
        lines.emplace_back(text.substr(span.begin, span.end - span.begin));
    }
    return lines;
}

struct Case {
    const char* name;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, instead of the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class BreakLines : public ::testing::TestWithParam<Case> {};

TEST_P(BreakLines, EndLinesWhereTheRulesAllowAndAtSpacesFirst) {
    EXPECT_EQ(Lines(GetParam().text, GetParam().width), GetParam().lines);
}

// In the first case "one two" counts 7 and fits in 8, while adding " three" would make 13, so the
// line ends at the second space. Empty text and text of spaces alone still give one empty line,
// not none.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, BreakLines,
    ::testing::Values(
        Case{"AtSpaces", U"one two three", 8, {U"one two", U"three"}},
        Case{"EverythingOnOneLineThatFits", U"one two three", 13, {U"one two three"}},
        Case{"SpacesAtTheEdgesLeftOut", U"  one   two  ", 5, {U"one", U"two"}},
        Case{"ASpaceBeforeAHyphenatedWord", U"ab cd-ef", 7, {U"ab", U"cd-ef"}},
        Case{"InsideAWordOnlyWhenItIsTooWide", U"well-known", 6, {U"well-", U"known"}},
        // Japanese words sit between spaces; a line breaks between them, not inside one,
        // though the rules would allow a break between any two kana.
        Case{"JapaneseAtSpaces",
             U"ひるまは たいようが みえます。",
             10,
             {U"ひるまは たいようが", U"みえます。"}},
        Case{"JapaneseFullStopNeverStartsALine",
             U"みえます。たいようは",
             4,
             {U"みえま", U"す。たい", U"ようは"}},
        Case{"JapaneseCommaNeverStartsALine",
             U"ちきゅうの、いきもの",
             5,
             {U"ちきゅう", U"の、いきも", U"の"}},
        Case{"SmallKanaNeverStartsALine", U"いたっ！", 2, {U"い", U"たっ！"}},
        Case{"ClosingBracketStaysWithItsWord", U"「ほし」です", 3, {U"「ほ", U"し」で", U"す"}},
        // French puts a space before ! and ?; the mark stays with its word.
        Case{"ExclamationAfterASpaceStaysBehind", U"Ah Ouille !", 7, {U"Ah", U"Ouille !"}},
        Case{"APieceThatCannotBreakRunsOver",
             U"a Supercalifragilistic b",
             5,
             {U"a", U"Supercalifragilistic", U"b"}},
        Case{"LineFeeds", U"one\ntwo\n\nthree", 20, {U"one", U"two", U"", U"three"}},
        Case{"EmptyText", U"", 10, {U""}}, Case{"OnlySpaces", U"   ", 10, {U""}}),
    [](const auto& info) { return std::string(info.param.name); });

// One entry comes back for each character: none may end a line after "a", since the space stays
// with it, one may after the space, and one must after "b".
TEST(LineBreaksOf, TheLastCharacterAlwaysEndsALine) {
    const std::vector<engine::BreakAfter> breaks = engine::LineBreaksOf(U"a b");
    EXPECT_EQ(breaks, (std::vector{engine::BreakAfter::Never, engine::BreakAfter::Allowed,
                                   engine::BreakAfter::Mandatory}));
}

} // namespace
