/* See linebreak.h: the line-break rules the game's texts need, in libunibreak's interface. */
#include "linebreak.h"

/* Sorts each code point into a kind, then decides from the kinds of two neighbours whether a line
   may break between them. The verdict for a pair is stored at the index of its first code point.
   No state is kept between calls, so init_linebreak has nothing to prepare. */
enum Kind { kOther, kSpace, kLineEnd, kHyphen, kIdeographic, kOpening, kClosing };

static int InRange(utf32_t c, utf32_t first, utf32_t last) {
    return c >= first && c <= last;
}

static enum Kind KindOf(utf32_t c) {
    /* The 0 at the end stops the search loop, so new entries go before it. */
    static const utf32_t opening[] = {'(',    '[',    '{',    0x3008, 0x300A, 0x300C,
                                      0x300E, 0x3010, 0xFF08, 0xFF3B, 0xFF5B, 0};
    static const utf32_t closing[] = {')',    ']',    '}',    '.',    ',',    '!',    '?',
                                      ':',    ';',    0x3001, 0x3002, 0x3009, 0x300B, 0x300D,
                                      0x300F, 0x3011, 0x30FC, 0x30FB, 0xFF01, 0xFF09, 0xFF0C,
                                      0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0};
    const utf32_t* p;
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
        return kLineEnd;
    }
    if (c == ' ' || c == '\t') {
        return kSpace;
    }
    if (c == '-' || c == 0x2010) {
        return kHyphen;
    }
    for (p = opening; *p; ++p) {
        if (*p == c) {
            return kOpening;
        }
    }
    /* Searched before the ranges below because 0x30FB and 0x30FC also lie in 0x3040 to 0x30FF; the
       other way round, a line could start with them. */
    for (p = closing; *p; ++p) {
        if (*p == c) {
            return kClosing;
        }
    }
    if (InRange(c, 0x3040, 0x30FF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
        InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFF66, 0xFF9F)) {
        return kIdeographic;
    }
    return kOther;
}

void init_linebreak(void) {}

static char After(enum Kind here, enum Kind next) {
    if (here == kLineEnd) {
        return LINEBREAK_MUSTBREAK;
    }
    /* Comes before the space rule, so in a run of spaces the break falls after the last one. */
    if (next == kSpace || next == kLineEnd || next == kClosing || here == kOpening) {
        return LINEBREAK_NOBREAK;
    }
    if (here == kSpace || here == kHyphen) {
        return LINEBREAK_ALLOWBREAK;
    }
    if ((here == kIdeographic || here == kClosing) && (next == kIdeographic || next == kOpening)) {
        return LINEBREAK_ALLOWBREAK;
    }
    if (here == kIdeographic && next == kOther) {
        return LINEBREAK_ALLOWBREAK;
    }
    if (here == kOther && next == kIdeographic) {
        return LINEBREAK_ALLOWBREAK;
    }
    /* A closing mark followed by kOther ends here, which keeps "3.14" in one piece. */
    return LINEBREAK_NOBREAK;
}

void set_linebreaks_utf32(const utf32_t* s, size_t len, const char* lang, char* brks) {
    size_t i;
    (void)lang;
    for (i = 0; i < len; ++i) {
        /* The '\r' of a pair gets no break of its own, or the pair would end two lines. */
        const int crlf = s[i] == '\r' && i + 1 < len && s[i + 1] == '\n';
        /* The last entry is a mandatory break whatever the character: "a b" gives NOBREAK,
           ALLOWBREAK, MUSTBREAK. */
        brks[i] = i + 1 == len ? LINEBREAK_MUSTBREAK
                  : crlf       ? LINEBREAK_NOBREAK
                               : After(KindOf(s[i]), KindOf(s[i + 1]));
    }
}
