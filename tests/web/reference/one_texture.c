/* The reference for the browser start benchmark: the smallest SDL page that shows a picture,
 * built with the same toolchain and libraries as the game. It loads one picture (a file of the
 * menu's content, preloaded as the game's are), draws it once and tells the page. */
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

static SDL_Renderer* g_renderer;
static SDL_Texture* g_texture;

EM_JS(void, PageFirstFrame, (), { window.loFirstFrameAt = performance.now(); })

static void Frame(void) {
    static int drawn = 0;
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, NULL, NULL);
    SDL_RenderPresent(g_renderer);
    if (!drawn) {
        drawn = 1;
        PageFirstFrame();
    }
}

int main(void) {
    SDL_Window* window;
    SDL_Surface* picture;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    window = SDL_CreateWindow("one texture", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                              720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    g_renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    picture = IMG_Load("/picture.png");
    if (!window || !g_renderer || !picture) {
        return 1;
    }
    g_texture = SDL_CreateTextureFromSurface(g_renderer, picture);
    SDL_FreeSurface(picture);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
