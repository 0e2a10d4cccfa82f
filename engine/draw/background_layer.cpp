#include "engine/draw/background_layer.h"

#include "engine/draw/software_stretch.h"
#include "engine/draw/texture.h"

namespace engine {

bool BackgroundLayer::Holds(const DrawCommand& command, Vec2 output) const {
    return m_texture && m_command == command && m_output == output;
}

bool BackgroundLayer::Begin(SDL_Renderer* renderer, Uint32 format, const PixelBox& output) {
    m_previous = SDL_GetRenderTarget(renderer);
    m_texture.reset(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, output.x1, output.y1));
    if (!m_texture || SDL_SetRenderTarget(renderer, m_texture.get()) != 0) {
        Clear();
        return false;
    }
    // Copied 1:1 only; nearest sampling keeps a copy of part of it exact under OpenGL too.
    SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void BackgroundLayer::End(SDL_Renderer* renderer, const DrawCommand& command, Vec2 output) {
    SDL_SetRenderTarget(renderer, m_previous);
    SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
    m_command = command;
    m_output = output;
}

bool BackgroundLayer::Stretch(SDL_Renderer* renderer, Uint32 format, const DrawCommand& command,
                              const Placement& placed, Vec2 output) {
    Clear();
    const Texture& picture = *command.texture;
    const std::span<const Pixel> rows = picture.TopDownRows();
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    const sdl::SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(rows.data()), picture.StoredWidth(), picture.StoredHeight(), 32,
        picture.StoredWidth() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32));
    m_texture.reset(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height));
    void* pixels = nullptr;
    int pitch = 0;
    if (rows.empty() || !from || !m_texture ||
        SDL_LockTexture(m_texture.get(), nullptr, &pixels, &pitch) != 0) {
        Clear();
        return false;
    }
    const sdl::SurfacePtr into(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
    // Black where the picture does not reach.
    const SDL_Rect at = SoftwareTarget(placed.target);
    const bool covered = at.x <= 0 && at.y <= 0 && at.x + at.w >= width && at.y + at.h >= height;
    const bool drawn = into &&
                       (covered || SDL_FillRect(into.get(), nullptr,
                                                SDL_MapRGBA(into->format, 0, 0, 0, 255)) == 0) &&
                       SoftwareStretch(from.get(), placed.pixels, placed.target, into.get());
    SDL_UnlockTexture(m_texture.get());
    if (!drawn) {
        Clear();
        return false;
    }
    SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
    m_command = command;
    m_output = output;
    return true;
}

void BackgroundLayer::CopyTo(SDL_Renderer* renderer, const SDL_Rect* clip) const {
    SDL_RenderCopy(renderer, m_texture.get(), clip, clip);
}

} // namespace engine
