#include "engine/draw/line_breaks.h"

#include <linebreak.h>

#include <mutex>
#include <optional>
#include <string_view>

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

bool IsNewline(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029';
}

// Unicode's class CJ: small kana and the prolonged sound mark. The rules resolve it to "no
// break before" (NS) unless tailored; the library tailors it to ideographs, so it is undone here.
constexpr std::u32string_view kSmallKana =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮｯｰ";

bool IsSmallKana(char32_t c) {
    return kSmallKana.find(c) != std::u32string_view::npos;
}

BreakAfter FromLibrary(char verdict) {
    switch (verdict) {
    case LINEBREAK_MUSTBREAK:
        return BreakAfter::Mandatory;
    case LINEBREAK_ALLOWBREAK:
        return BreakAfter::Allowed;
    default:
        return BreakAfter::Never;
    }
}

// The end of a line that ends at end: its spaces and line feed left out.
std::size_t TrimEnd(std::u32string_view text, std::size_t begin, std::size_t end) {
    while (end > begin && (IsSpace(text[end - 1]) || IsNewline(text[end - 1]))) {
        --end;
    }
    return end;
}

struct LineEnd {
    std::size_t next = 0; // where the following line starts
    std::size_t end = 0;  // the end of this line's text
};

// The line that starts at begin: the last place that fits, preferring a space; the first
// place at all when none fits.
LineEnd EndOfLine(std::u32string_view text, const std::vector<BreakAfter>& breaks,
                  std::size_t begin, float maxWidth, const MeasureText& measure) {
    std::optional<std::size_t> atSpace;
    std::optional<std::size_t> anywhere;
    std::optional<std::size_t> first;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (breaks[i] == BreakAfter::Never) {
            continue;
        }
        const std::size_t next = i + 1;
        const std::size_t end = TrimEnd(text, begin, next);
        first = first.value_or(next);
        if (end > begin && measure(text.substr(begin, end - begin)) > maxWidth) {
            break;
        }
        anywhere = next;
        if (IsSpace(text[i]) || breaks[i] == BreakAfter::Mandatory) {
            atSpace = next;
        }
        if (breaks[i] == BreakAfter::Mandatory) {
            break;
        }
    }
    const std::size_t next = atSpace.value_or(anywhere.value_or(first.value_or(text.size())));
    return {next, TrimEnd(text, begin, next)};
}

} // namespace

std::vector<BreakAfter> LineBreaksOf(std::u32string_view text) {
    static std::once_flag ready;
    std::call_once(ready, init_linebreak);
    std::vector<char> verdicts(text.size());
    static_assert(sizeof(utf32_t) == sizeof(char32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                         verdicts.data());
    std::vector<BreakAfter> breaks;
    breaks.reserve(verdicts.size());
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const bool beforeSmallKana =
            i + 1 < text.size() && IsSmallKana(text[i + 1]) && !IsSpace(text[i]);
        breaks.push_back(beforeSmallKana && verdicts[i] == LINEBREAK_ALLOWBREAK
                             ? BreakAfter::Never
                             : FromLibrary(verdicts[i]));
    }
    return breaks;
}

std::vector<LineSpan> BreakLines(std::u32string_view text, float maxWidth,
                                 const MeasureText& measure) {
    const std::vector<BreakAfter> breaks = LineBreaksOf(text);
    std::vector<LineSpan> lines;
    std::size_t begin = 0;
    while (true) {
        while (begin < text.size() && IsSpace(text[begin])) {
            ++begin;
        }
        if (begin >= text.size()) {
            break;
        }
        const LineEnd line = EndOfLine(text, breaks, begin, maxWidth, measure);
        lines.push_back({begin, line.end});
        begin = line.next;
    }
    if (lines.empty()) {
        lines.push_back({text.size(), text.size()});
    }
    return lines;
}

} // namespace engine
