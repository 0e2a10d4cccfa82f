#include "engine/draw/screenshot.h"

#include <SDL_image.h>

namespace engine {

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    return IMG_SavePNG(surface, file.string().c_str()) == 0;
}

bool DrawToPng(SDL_Renderer* renderer, int width, int height, const std::function<void()>& draw,
               const std::filesystem::path& file) {
    sdl::TexturePtr target(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, width, height));
    if (!target) {
        return false;
    }
    SDL_SetRenderTarget(renderer, target.get());
    draw();
    sdl::SurfacePtr shot(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    const bool read = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                   shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer, nullptr);
    return read && SavePng(shot.get(), file);
}

} // namespace engine
