// Loaded with LD_PRELOAD by tools/startup_compare.py for window runs: the first
// SDL_RenderPresent is passed on, then the process ends at once with status 0, so that a
// window run's wall time and peak memory are those of start-up to its first frame.
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (next) next(renderer);
    _exit(0);
}
