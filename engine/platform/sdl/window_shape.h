#pragma once
// The window's shape: full screen or in a window, switched by --fullscreen and F11.
//
// SDL asks the window manager to make a window full screen and takes for granted that it did:
// it draws for the whole display at once. With no window manager (a kiosk's bare X server, a
// virtual X screen) nobody answers, the X window keeps its windowed size and shows a corner of
// the picture, and leaving full screen changes nothing SDL can see. So where X11 runs with no
// window manager the window is moved and sized by the game itself: the display's bounds full
// screen, its last windowed place and size in a window. Elsewhere the window manager's answer
// arrives as a resize, which the renderer follows like any other.

#include <SDL.h>

namespace engine {

/// Switches one window between full screen and its windowed place and size.
class WindowShape {
public:
    /// window: a window just opened, full screen or not; its windowed shape is what it opened
    /// with when it is not full screen, else the given windowed rectangle.
    WindowShape(SDL_Window* window, SDL_Rect windowed);

    /// Makes a window opened full screen cover its display where nobody else will.
    void Settle();
    /// Full screen to windowed, or windowed to full screen.
    void ToggleFullscreen();

    bool IsFullscreen() const;

private:
    void CoverDisplayIfUnmanaged();

    SDL_Window* m_window;
    SDL_Rect m_windowed;
};

/// True unless the window is an X11 window on a server where no window manager runs (no
/// _NET_SUPPORTING_WM_CHECK on the root window).
bool HasWindowManager(SDL_Window* window);

} // namespace engine
