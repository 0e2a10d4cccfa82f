#include "engine/draw/background_layer.h"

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

void BackgroundLayer::CopyTo(SDL_Renderer* renderer, const SDL_Rect* clip) const {
    SDL_RenderCopy(renderer, m_texture.get(), clip, clip);
}

} // namespace engine
