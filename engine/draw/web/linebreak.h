/* A stand-in for libunibreak's <linebreak.h>, for a browser build made where Debian's source of
 * libunibreak could not be fetched (scripts/web-libraries.sh says so when it builds). It covers
 * the rules the game's texts meet: a mandatory break after a line end, a break after spaces and
 * hyphens, and between two kana or kanji, never before closing or after opening punctuation.
 * Where libunibreak was built, it is used instead. */
#ifndef LO_LINEBREAK_STAND_IN_H
#define LO_LINEBREAK_STAND_IN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t utf32_t;

#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2
#define LINEBREAK_INSIDEACHAR 3

void init_linebreak(void);
void set_linebreaks_utf32(const utf32_t* s, size_t len, const char* lang, char* brks);

#ifdef __cplusplus
}
#endif

#endif
