#pragma once
// Turned and mirrored quads for the software renderer, private to it: each is turned here into
// a picture of the output pixels it covers, which is then copied 1:1 (so it clips exactly). SDL's
// software renderer turns a quad by scaling its picture into a scratch surface and turning that
// with a slow per-pixel loop, every time it is drawn; here the picture is sampled once
// (bilinear, straight from its pixels at their size), and the copy is kept while the frame on
// screen draws it, so a quad drawn into several boxes of a partial redraw is turned once.
//
// The pictures are read from their uploads, which the software renderer makes streaming for
// that (its streaming textures are its own surfaces, locked in place).

#include "engine/draw/canvas_view.h"
#include "engine/draw/draw_command.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture_uploads.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace engine {

/// The turned copies of the quads a software renderer draws.
class TurnedCopies {
public:
    struct Copy {
        SDL_Texture* texture = nullptr;
        /// Where it is copied 1:1, in output pixels.
        SDL_Rect at{};
    };

    /// The quad turned into a copy of the output pixels it covers (within the output), made on
    /// first use; nullopt when it covers none or SDL cannot make or read a texture.
    std::optional<Copy> CopyOf(SDL_Renderer* renderer, TextureUploads& uploads,
                               const DrawCommand& command, const CanvasView& view);
    /// Ends a frame: drops the copies it did not use.
    void EndFrame();
    /// Drops every copy; before the SDL renderer they belong to goes.
    void Clear() { m_copies.clear(); }

private:
    using Key = std::tuple<const Texture*, std::uint64_t, int, int, int, int, std::array<float, 8>,
                           int, int>;
    struct Entry {
        std::weak_ptr<const Texture> owner;
        sdl::TexturePtr texture;
        SDL_Rect at{};
        long long frame = 0;
    };

    std::map<Key, Entry> m_copies;
    long long m_frame = 0;
};

} // namespace engine
