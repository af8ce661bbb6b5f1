// Loaded with LD_PRELOAD by tools/startup_compare.py for window runs: the first
// SDL_RenderPresent is passed on, then the process ends at once with status 0, so that a
// window run's wall time and peak memory are those of start-up to its first frame. The
// peak memory goes to RICOCHET_PEAK_MEMORY_FILE first (see peak_memory.h).
#include <dlfcn.h>
#include <unistd.h>

#include "peak_memory.h"

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (next) next(renderer);
    WritePeakMemory();
    _exit(0);
}
