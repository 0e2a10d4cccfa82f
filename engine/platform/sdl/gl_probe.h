#pragma once
// Finds out, without making an OpenGL context, whether OpenGL here would only draw in
// software (Mesa's llvmpipe or softpipe). Making a context to ask it costs as much as the
// renderer itself (tens of milliseconds and tens of MiB), and such a GL is slower than SDL's
// own software renderer presenting through X11 shared memory.
//
// What is read: Mesa's own switches (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER); then, for X11,
// whether the display offers direct rendering at all: without the DRI3 and DRI2 extensions
// (a virtual X server such as Xvfb, a remote display) Mesa's GLX falls back to its software
// rasteriser, unless the vendor's own GLX (NV-GLX) is there. Other video drivers answer
// "not known", and the accelerated renderer is tried as before.

#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

/// Why OpenGL would draw in software for this window, or nullopt when it would not or that
/// cannot be told without a context.
std::optional<std::string> SoftwareOnlyGl(SDL_Window* window);

/// Whether the window is drawn with SDL's software renderer: when asked for (software), or,
/// unless OpenGL was asked for anyway (gl), where OpenGL would only draw in software (one log
/// line says why). When it is, SDL is told to present through X11 shared memory rather than
/// through an OpenGL texture. The game and its benchmarks choose through this one function.
bool ChooseSoftwareRenderer(SDL_Window* window, bool software, bool gl);

} // namespace engine
