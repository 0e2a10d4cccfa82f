#pragma once
// Stretching an opaque picture straight from its pixels in memory into a surface, exactly as
// SDL's software renderer copies an unblended, untinted texture with linear scaling, so that
// the background layer can be drawn with no upload of the picture (at 1920x1080, 8 MB beside
// its decoded copy) and no converted copy of it. Private to the renderer.

#include <SDL.h>

namespace engine {

/// Copies the source block of from (rows of RGBA32 words) over target in into, as
/// SDL_RenderCopyF with linear scaling and no blending draws them on a software renderer whose
/// output is into; pixels outside target are left as they are. into is RGBA32, or a format
/// whose words hold the same bytes with red and blue swapped (ARGB8888, RGB888, on a
/// little-endian machine). False, with nothing drawn, for any other format or when SDL cannot
/// stretch.
bool SoftwareStretch(SDL_Surface* from, SDL_Rect source, SDL_FRect target, SDL_Surface* into);

/// The pixels the software renderer draws a target into: its corner and size rounded towards
/// zero.
SDL_Rect SoftwareTarget(const SDL_FRect& target);

} // namespace engine
