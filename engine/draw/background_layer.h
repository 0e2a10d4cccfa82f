#pragma once
// The output's first quad (the background) drawn once over black at output resolution, so
// partial redraws copy it 1:1, which clips exactly, instead of scaling it again; private to the
// renderer, which draws the quad into it between Begin and End.

#include "engine/draw/dirty_area.h"
#include "engine/draw/draw_command.h"
#include "engine/draw/sdl_handles.h"

#include <vector>

namespace engine {

/// Whether a frame's first quad, placed so, covers enough of an output of that size to be kept
/// in the layer (a background).
bool KeptInLayer(const Placement& placed, Vec2 output);
/// Whether a picture's quad is drawn plainly (untinted, unturned, unmirrored, on the output), so
/// that the layer can be stretched straight from its pixels when it is opaque.
bool DrawnPlainly(const DrawCommand& command, const Placement& placed);

/// A texture of the output's size holding the background as drawn there.
class BackgroundLayer {
public:
    /// Whether the layer holds command as drawn on an output of that size.
    bool Holds(const DrawCommand& command, Vec2 output) const;
    /// Whether the layer holds a quad of that picture.
    bool Shows(const Texture* picture) const {
        return m_texture && picture != nullptr && m_command.texture.get() == picture;
    }
    /// Makes a new layer the size of output, cleared to black, and draws into it from now on;
    /// false (and no layer) when SDL cannot.
    bool Begin(SDL_Renderer* renderer, Uint32 format, const PixelBox& output);
    /// Draws into the output again (the target drawn into before Begin); the layer now holds
    /// command drawn for output.
    void End(SDL_Renderer* renderer, const DrawCommand& command, Vec2 output);
    /// Makes a new layer the size of output holding command, an opaque picture drawn untinted,
    /// unturned and unmirrored where placed says, over black: stretched straight from the
    /// picture's pixels in memory (software_stretch.h), with no upload of the picture. False
    /// (and no layer) when SDL cannot, or the format is not one the stretch writes.
    /// An accelerated renderer's layer is stretched into memory and uploaded: a texture it can
    /// write would keep a copy of its pixels beside the upload.
    bool Stretch(SDL_Renderer* renderer, Uint32 format, const DrawCommand& command,
                 const Placement& placed, Vec2 output, bool accelerated);
    /// Makes a new layer the size of output holding command, from rows already drawn for it
    /// (RGBA32 from the top, output's size: software_stretch.h's StretchRows). False (and no
    /// layer) when they do not fit or SDL cannot.
    bool Fill(SDL_Renderer* renderer, Uint32 format, std::vector<Pixel> rows,
              const DrawCommand& command, Vec2 output);
    /// Copies the layer 1:1 into the output, within clip (all of it when null).
    void CopyTo(SDL_Renderer* renderer, const SDL_Rect* clip) const;
    /// Drops the layer; before the SDL renderer it belongs to goes.
    void Clear() { *this = {}; }

private:
    void Keep(const DrawCommand& command, Vec2 output);

    sdl::TexturePtr m_texture;
    SDL_Texture* m_previous = nullptr;
    DrawCommand m_command;
    Vec2 m_output;
};

} // namespace engine
