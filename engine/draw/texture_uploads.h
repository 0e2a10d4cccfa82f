#pragma once
// The renderer's copies of engine textures in SDL, private to the renderer: one per texture,
// updated when the texture's version changes and dropped once the texture is gone, and a white
// pixel that untextured quads tint.

#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

/// The uploaded copies of the textures a renderer draws.
class TextureUploads {
public:
    /// The copy of texture in renderer, made or updated as needed; nullptr when SDL cannot
    /// make it.
    SDL_Texture* Of(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture);
    /// True when the copy of texture is made and up to date: drawing it needs no pixels.
    bool IsCurrent(const std::shared_ptr<Texture>& texture) const;
    /// An opaque white pixel for untextured quads; nullptr when SDL cannot make it.
    SDL_Texture* White(SDL_Renderer* renderer);
    /// Drops the copies of textures that are gone.
    void DropStale();
    /// Drops the copy of texture; the next Of makes it again from the texture's pixels.
    void Drop(const Texture* texture) { m_uploads.erase(texture); }
    /// Drops the copy of a texture that a frame drew only through copies of it made
    /// beforehand, unless a copy of it had to be made again after such a drop (a picture drawn
    /// at a new size every frame): that one is kept from then on, so that its pixels are not
    /// decoded again frame after frame.
    void DropUnlessWantedAgain(const std::shared_ptr<Texture>& texture);
    /// True when DropUnlessWantedAgain dropped the copy of texture and none was made since.
    bool Dropped(const std::shared_ptr<Texture>& texture) const;
    /// Drops every copy; before the SDL renderer they belong to goes.
    void Clear();
    /// Bytes of pictures' pixels let go by uploads since the last call.
    std::size_t TakeCopiesLetGo();
    /// Makes copies streaming from now on, so a software renderer can read them in place.
    void SetStreaming(bool streaming) { m_streaming = streaming; }

private:
    struct Upload {
        std::weak_ptr<const Texture> owner;
        sdl::TexturePtr texture;
        std::uint64_t version = 0;
    };

    std::unordered_map<const Texture*, Upload> m_uploads;
    // Textures whose copy DropUnlessWantedAgain dropped, and those whose copy was then wanted.
    std::unordered_map<const Texture*, std::weak_ptr<const Texture>> m_dropped;
    std::unordered_map<const Texture*, std::weak_ptr<const Texture>> m_wantedAgain;
    sdl::TexturePtr m_white;
    std::size_t m_copiesLetGo = 0;
    bool m_streaming = false;
};

} // namespace engine
