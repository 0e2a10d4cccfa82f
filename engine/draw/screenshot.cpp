/*
 * Turns rendered pixels into PNG files through libpng's simplified API. A drawing callback is
 * rendered into a temporary texture, copied back into a surface and handed to the same writer that
 * takes a finished surface directly.
 */
#include "engine/draw/screenshot.h"

#include <png.h>

namespace engine {

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    sdl::SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            return false;
        }
        // The caller's surface stays unmodified; converted owns the copy and keeps its pixels
        // alive until the return.
        surface = converted.get();
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = PNG_FORMAT_RGBA;
    // The stride counts components, which are single bytes here, so SDL's pitch in bytes fits
    // unchanged, row padding included.
    const bool written = png_image_write_to_file(&image, file.c_str(), 0, surface->pixels,
                                                 surface->pitch, nullptr) != 0;
    png_image_free(&image);
    return written;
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
    // Reads the current render target, so it must come before the reset below; a null shot skips
    // the read.
    const bool read = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                   shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer, nullptr);
    return read && SavePng(shot.get(), file);
}

} // namespace engine
