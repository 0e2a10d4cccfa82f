/*
 * Keeps pictures already stretched to their size on the output, so later frames can copy them 1:1.
 * CopyOf looks a quad up by its key, stretching the picture on a miss, and stamps the entry with
 * the current frame number. EndFrame then drops entries without that stamp, so it must follow the
 * frame's last CopyOf.
 */
#include "engine/draw/prescale_cache.h"

namespace engine {

std::size_t PrescaleCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const Texture*>()(k.texture);
    for (const long long v :
         {static_cast<long long>(k.version), static_cast<long long>(k.x),
          static_cast<long long>(k.y), static_cast<long long>(k.w), static_cast<long long>(k.h),
          static_cast<long long>(k.width), static_cast<long long>(k.height)}) {
        h = h * 1000003U ^ std::hash<long long>()(v);
    }
    return h;
}

// Position and tint stay out of the key, so quads differing only in those share one copy. Sizes
// are truncated: a target 40.7 wide gives 40.
PrescaleCache::Key PrescaleCache::KeyOf(const DrawCommand& command, const Placement& placed) {
    return {command.texture.get(),
            command.version,
            placed.pixels.x,
            placed.pixels.y,
            placed.pixels.w,
            placed.pixels.h,
            static_cast<int>(placed.target.w),
            static_cast<int>(placed.target.h)};
}

// Does not stamp the entry, so asking alone won't keep a copy past EndFrame.
bool PrescaleCache::Has(const DrawCommand& command, const Placement& placed) const {
    const auto found = m_copies.find(KeyOf(command, placed));
    return found != m_copies.end() && found->second.texture &&
           found->second.owner.lock() == command.texture;
}

SDL_Texture* PrescaleCache::CopyOf(SDL_Renderer* renderer, TextureUploads& uploads,
                                   const DrawCommand& command, const Placement& placed) {
    const Key key = KeyOf(command, placed);
    Copy& entry = m_copies[key];
    // A new texture can reuse a freed one's address and so match its key; the weak owner tells
    // them apart.
    if (entry.owner.expired() || entry.owner.lock() != command.texture) {
        entry = {command.texture, nullptr, 0};
    }
    entry.frame = m_frame;
    if (entry.texture) {
        return entry.texture.get();
    }
    SDL_Texture* source = uploads.Of(renderer, command.texture);
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer);
    entry.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, key.width, key.height));
    if (!source || !entry.texture || SDL_SetRenderTarget(renderer, entry.texture.get()) != 0) {
        // Leaves no empty entry behind, and the next call tries again.
        m_copies.erase(key);
        return nullptr;
    }
    // The upload may still carry the tint and blending of its last draw; the copy needs the plain
    // pixels, alpha included.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(renderer, source, &placed.pixels, nullptr);
    SDL_SetRenderTarget(renderer, drawingInto);
    return entry.texture.get();
}

void PrescaleCache::EndFrame() {
    std::erase_if(m_copies, [this](const auto& entry) { return entry.second.frame != m_frame; });
    ++m_frame;
}

} // namespace engine
