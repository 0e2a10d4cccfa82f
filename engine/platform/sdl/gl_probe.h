#pragma once
// Finds out, without making an OpenGL context or a window, whether OpenGL here would only draw
// in software (Mesa's llvmpipe or softpipe), so the window can be opened for the renderer that
// will draw it. Making a context to ask it costs as much as the renderer itself (tens of
// milliseconds and tens of MiB), and such a GL is slower than SDL's own software renderer
// presenting through X11 shared memory.
//
// What is read: Mesa's own switches (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER); then, when SDL's
// video runs on X11, whether the display offers direct rendering at all: without the DRI3 and
// DRI2 extensions (a virtual X server such as Xvfb, a remote display) Mesa's GLX falls back to
// its software rasteriser, unless the vendor's own GLX (NV-GLX) is there. Other video drivers
// (or no video at all) answer "not known", and the accelerated renderer is tried as before.

#include <optional>
#include <string>

namespace engine {

/// Why OpenGL would draw in software on this display, or nullopt when it would not or that
/// cannot be told without a context.
std::optional<std::string> SoftwareOnlyGl();

} // namespace engine
