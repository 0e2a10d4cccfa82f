#pragma once
// Stretching an opaque picture straight from its pixels in memory into a surface, exactly as
// SDL's software renderer copies an unblended, untinted texture with linear scaling, so that
// the background layer can be drawn with no upload of the picture (at 1920x1080, 8 MB beside
// its decoded copy) and no converted copy of it; or, ahead of the first frame, straight from its
// file as it is read row by row, so that not even the decoded copy is held. Private to the
// renderer and the start's picture walk.

#include "engine/scene/color.h"

#include <SDL.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Copies the source block of from (rows of RGBA32 words) over target in into, as
/// SDL_RenderCopyF with linear scaling and no blending draws them on a software renderer whose
/// output is into; pixels outside target are left as they are. into is RGBA32, or a format
/// whose words hold the same bytes with red and blue swapped (ARGB8888, RGB888, on a
/// little-endian machine). False, with nothing drawn, for any other format or when SDL cannot
/// stretch.
bool SoftwareStretch(SDL_Surface* from, SDL_Rect source, SDL_FRect target, SDL_Surface* into);

class PngRowReader;

/// The rows (RGBA32, from the top) of a black output of width by height with the source block
/// of reader's picture drawn over target as SoftwareStretch draws it from the decoded picture,
/// reading the picture's rows once, from the top, two at a time. Nothing, with the reason in
/// error, when a row cannot be read, or a scaled source block is less than 2 pixels a side.
std::optional<std::vector<Pixel>> StretchRows(PngRowReader& reader, SDL_Rect source,
                                              SDL_FRect target, int width, int height,
                                              std::string& error);

/// Turns rows of RGBA32 into the bytes of format, in place: false, with nothing changed, for a
/// format SoftwareStretch does not write.
bool ToOutputBytes(std::span<Pixel> rows, Uint32 format);

/// The pixels the software renderer draws a target into: its corner and size rounded towards
/// zero.
SDL_Rect SoftwareTarget(const SDL_FRect& target);

} // namespace engine
