#pragma once
// Scaled plain copies stretched once into a texture of their size on the output, so they are
// then copied 1:1, which clips exactly; private to the renderer. An entry is kept while the
// frame on screen draws it.
//
// The software renderer stretches a blended or tinted copy into a scratch surface of the
// target's size and then copies that 1:1 with the tint and blending; an unblended one of the
// output's format straight into the output. Stretching unblended into a texture of the target's
// size once, and copying that as the quad, gives the same pixels either way.

#include "engine/draw/draw_command.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture_uploads.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

/// The prescaled copies of the quads a renderer draws.
class PrescaleCache {
public:
    /// The copy of command stretched to its placement, made from its upload on first use;
    /// nullptr when SDL cannot make it.
    SDL_Texture* CopyOf(SDL_Renderer* renderer, TextureUploads& uploads, const DrawCommand& command,
                        const Placement& placed);
    /// Whether the copy of command stretched to its placement is made: drawing it then needs
    /// neither the picture's upload nor its pixels.
    bool Has(const DrawCommand& command, const Placement& placed) const;
    /// Ends a frame: drops the copies it did not use.
    void EndFrame();
    /// Drops every copy; before the SDL renderer they belong to goes.
    void Clear() { m_copies.clear(); }

private:
    // A scaled plain copy as drawn at its size on the output: the source picture and version,
    // its pixels there and the whole output pixels it is stretched to.
    struct Key {
        const Texture* texture = nullptr;
        std::uint64_t version = 0;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int width = 0;
        int height = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const DrawCommand& command, const Placement& placed);
    struct Copy {
        std::weak_ptr<const Texture> owner;
        sdl::TexturePtr texture;
        long long frame = 0;
    };

    std::unordered_map<Key, Copy, KeyHash> m_copies;
    long long m_frame = 0;
};

} // namespace engine
