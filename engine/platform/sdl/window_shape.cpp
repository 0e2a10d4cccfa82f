/*
 * Moves an SDL window between full screen and its windowed rectangle, doing by hand over Xlib what
 * a window manager would do where none runs. The windowed rectangle is saved just before full
 * screen is entered and put back on the way out. Both directions ask HasWindowManager first, and a
 * build without X11 answers true there, so SDL's own switch is then all that happens.
 */
#include "engine/platform/sdl/window_shape.h"

#include "engine/scene/log.h"

#include <SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(LO_HAS_X11)
// Needs both an SDL with its X11 driver and a build that defines LO_HAS_X11, since the code under
// it calls Xlib directly.
#define LO_WINDOW_SHAPE_X11 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

#ifdef LO_WINDOW_SHAPE_X11
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool AsX11(SDL_Window* window, X11Window& out) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version to learn which struct layout the caller was built
    // with, and fails when it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    out = {info.info.x11.display, info.info.x11.window};
    return true;
}

// The window a window property names, or 0.
Window WindowProperty(Display* display, Window on, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // A property that does not exist still returns Success, with type None, so the type and count
    // must be checked too. Xlib hands 32-bit items back as longs, which is why the data can be
    // read as a Window.
    if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window*>(data);
    }
    // Freed outside the check, because Xlib may have allocated data that the check then turned
    // down.
    if (data) {
        XFree(data);
    }
    return found;
}
#endif

} // namespace

bool HasWindowManager(SDL_Window* window) {
#ifdef LO_WINDOW_SHAPE_X11
    X11Window x;
    if (!AsX11(window, x)) {
        // On another video driver the window counts as managed, so callers leave its place and
        // size to SDL.
        return true;
    }
    // EWMH: a running window manager names a window of its own on the root, which names itself.
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window child = WindowProperty(x.display, DefaultRootWindow(x.display), check);
    // Without the property on the root, child is 0 and no second query is sent.
    return child != 0 && WindowProperty(x.display, child, check) == child;
#else
    (void)window;
    return true;
#endif
}

WindowShape::WindowShape(SDL_Window* window, SDL_Rect windowed)
    : m_window(window), m_windowed(windowed) {
    if (!IsFullscreen()) {
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
    }
}

bool WindowShape::IsFullscreen() const {
    // The desktop flag contains the bit of SDL_WINDOW_FULLSCREEN, so this test matches either kind
    // of full screen.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowShape::Settle() {
    if (IsFullscreen()) {
        CoverDisplayIfUnmanaged();
    }
}

void WindowShape::ToggleFullscreen() {
    if (!IsFullscreen()) {
        // Read before the switch, since afterwards SDL reports the display's size. If the switch
        // fails, the saved shape is simply the current one.
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            LogError(std::string("Cannot go full screen: ") + SDL_GetError());
            return;
        }
        CoverDisplayIfUnmanaged();
        return;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    if (!HasWindowManager(m_window)) {
        // SDL still believes in the display-sized window it asked for; a size of its own puts
        // its picture and the X window back in step.
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
}

void WindowShape::CoverDisplayIfUnmanaged() {
#ifdef LO_WINDOW_SHAPE_X11
    if (HasWindowManager(m_window)) {
        return;
    }
    X11Window x;
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    // A negative index means SDL could not name the display, so the first is used. Bounds are in
    // desktop coordinates: a display to the right of one 1920 wide starts at x = 1920.
    if (!AsX11(m_window, x) || SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        return;
    }
    XMoveResizeWindow(x.display, x.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(x.display, x.window);
    // Xlib buffers requests, so without the flush the move could wait until something else talks
    // to the server.
    XFlush(x.display);
#endif
}

} // namespace engine
