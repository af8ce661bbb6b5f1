// The plain reference for start-up and memory. In a window: open a window and a renderer the
// way the game's window run does, present one frame, quit. --headless: draw one frame into an
// off-screen 1080x1920 surface with SDL's software renderer, as the game's headless run with
// --draw does (no window, no video driver), check it was drawn, quit.
#include <SDL.h>

#include <cstring>

namespace {

int Headless() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return 1;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 20, 23, 31, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // A frame that is not in the pixels was not drawn.
    const Uint32 corner = static_cast<const Uint32*>(surface->pixels)[size_t(surface->pitch / 4) * 1919 + 1079];
    const int code = corner == 0xFF14171Fu ? 0 : 1;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) return Headless();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 20, 23, 31, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
