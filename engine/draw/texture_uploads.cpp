/*
 * Keeps one SDL texture for each engine texture drawn, filled from its pixels and refilled when
 * its version changes. Of does the making and filling; the maps are keyed by address and hold weak
 * pointers, so they keep no texture alive. A copy dropped by DropUnlessWantedAgain and then asked
 * for again through Of is marked, and later calls leave it in place.
 */
#include "engine/draw/texture_uploads.h"

#include "engine/scene/color.h"

#include <utility>

namespace engine {

SDL_Texture* TextureUploads::Of(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture) {
    Upload& upload = m_uploads[texture.get()];
    // A new texture can get the address of one that is gone, so the owner is compared too. Version
    // 0 forces a first fill, since textures start at version 1.
    if (upload.owner.expired() || upload.owner.lock() != texture) {
        upload = {texture, nullptr, 0};
    }
    if (!upload.texture) {
        // Needing a copy again after a drop moves the texture to m_wantedAgain, which stops
        // DropUnlessWantedAgain from erasing it next time.
        if (const auto dropped = m_dropped.find(texture.get());
            dropped != m_dropped.end() && dropped->second.lock() == texture) {
            m_wantedAgain[texture.get()] = texture;
            m_dropped.erase(dropped);
        }
        upload.texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                              m_streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              texture->StoredWidth(), texture->StoredHeight()));
        if (!upload.texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(upload.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(upload.texture.get(), SDL_ScaleModeLinear);
    }
    if (upload.version != texture->Version()) {
        upload.version = texture->Version();
        SDL_UpdateTexture(upload.texture.get(), nullptr, texture->TopDownRows().data(),
                          texture->StoredWidth() * static_cast<int>(sizeof(Pixel)));
        // Must follow the update: Uploaded may free the very rows SDL has just read.
        m_copiesLetGo += texture->Uploaded();
    }
    return upload.texture.get();
}

bool TextureUploads::IsCurrent(const std::shared_ptr<Texture>& texture) const {
    const auto found = m_uploads.find(texture.get());
    // An entry can exist without an SDL texture, when creating one failed in Of.
    return found != m_uploads.end() && found->second.texture &&
           found->second.owner.lock() == texture && found->second.version == texture->Version();
}

SDL_Texture* TextureUploads::White(SDL_Renderer* renderer) {
    if (!m_white) {
        m_white.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (!m_white) {
            return nullptr;
        }
        const Pixel opaque{255, 255, 255, 255};
        SDL_UpdateTexture(m_white.get(), nullptr, &opaque, sizeof(Pixel));
        SDL_SetTextureBlendMode(m_white.get(), SDL_BLENDMODE_BLEND);
    }
    return m_white.get();
}

void TextureUploads::DropUnlessWantedAgain(const std::shared_ptr<Texture>& texture) {
    const auto wanted = m_wantedAgain.find(texture.get());
    if (wanted != m_wantedAgain.end() && wanted->second.lock() == texture) {
        return;
    }
    // Recorded only if there was an entry to erase; otherwise a texture's first upload would count
    // as wanted again.
    if (m_uploads.erase(texture.get()) > 0) {
        m_dropped[texture.get()] = texture;
    }
}

bool TextureUploads::Dropped(const std::shared_ptr<Texture>& texture) const {
    const auto found = m_dropped.find(texture.get());
    return found != m_dropped.end() && found->second.lock() == texture;
}

void TextureUploads::DropStale() {
    std::erase_if(m_uploads, [](const auto& entry) { return entry.second.owner.expired(); });
    const auto gone = [](const auto& entry) { return entry.second.expired(); };
    std::erase_if(m_dropped, gone);
    std::erase_if(m_wantedAgain, gone);
}

// The streaming setting and the byte count survive; White makes its pixel anew when next asked.
void TextureUploads::Clear() {
    m_uploads.clear();
    m_dropped.clear();
    m_wantedAgain.clear();
    m_white.reset();
}

std::size_t TextureUploads::TakeCopiesLetGo() {
    return std::exchange(m_copiesLetGo, 0);
}

} // namespace engine
