// The floor the game's start is measured against: a program that opens the same window and
// renderer as the game (1280x720, resizable, high-density aware; vsync for the accelerated
// renderer), presents once and exits. Built twice: bare (clears and presents) and with one
// 256x256 picture drawn, the least any program that shows a picture pays (llvmpipe compiles
// its shaders on the first textured present).
//
//   reference_window_bare [--software]
//   reference_window_texture [--software]
//
// --software picks SDL's software renderer presenting through X11 shared memory, as the game
// does. Exit 2 on an unknown argument, 1 when SDL cannot open the window or the renderer.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 256;
#if defined(REFERENCE_TEXTURE)
constexpr bool kDrawsPicture = true;
#else
constexpr bool kDrawsPicture = false;
#endif

bool DrawPicture(SDL_Renderer* renderer) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels[static_cast<std::size_t>(y) * kSide + x] =
                0xff000000u | static_cast<Uint32>(x) << 8 | static_cast<Uint32>(y);
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (texture == nullptr) {
        return false;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect target{100, 100, kSide, kSide};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) {
            software = true;
        } else {
            std::fprintf(stderr, "usage: %s [--software]\n", argv[0]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (kDrawsPicture && !DrawPicture(renderer)) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
