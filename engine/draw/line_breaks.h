#pragma once
// Line breaking for text labels, the same for every language.
//
// Where a line may end comes from Unicode's line-breaking rules (UAX #14, through libunibreak):
// never before closing punctuation such as 。、!? or after opening punctuation, between any
// two kana or kanji, after a space or a hyphen. Among those places a line ends at a space
// wherever one fits (the game's texts put spaces between words, Japanese ones included), and
// elsewhere only inside a word too wide for a line by itself. A piece with no place to break
// inside it that is still too wide gets a line of its own and runs over.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

/// Whether a line may end right after a code point.
enum class BreakAfter : std::uint8_t { Never, Allowed, Mandatory };

/// The rules' verdict after each code point of text; the last one is always Mandatory.
std::vector<BreakAfter> LineBreaksOf(std::u32string_view text);

/// One laid-out line: the code points [begin, end) of the text, spaces at either end left out.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const LineSpan&) const = default;
};

/// The width of a run of text, in the same units as the line width.
using MeasureText = std::function<float(std::u32string_view)>;

/// Lays text out in lines no wider than maxWidth (see the note above); at least one line.
std::vector<LineSpan> BreakLines(std::u32string_view text, float maxWidth,
                                 const MeasureText& measure);

} // namespace engine
