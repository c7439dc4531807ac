// Preloaded into the program: wraps SDL_GL_SwapBuffers to stamp every
// presented frame with the wall clock, and at exit writes the stamps, one
// "seconds.nanoseconds" line per frame, to the file $CUBARIUM_FRAME_LOG.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

using SwapBuffers = void (*)();

// Room for half an hour at the program's 33 frames per second; the stamps
// are kept in place so that counting adds no allocation to the frame.
constexpr long capacity = 1L << 16;
timespec stamps[capacity];
long frames = 0;

SwapBuffers realSwap()
{
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    return real;
}

__attribute__((destructor)) void writeStamps()
{
    const char *path = std::getenv("CUBARIUM_FRAME_LOG");
    if (path == nullptr) {
        return;
    }
    std::FILE *out = std::fopen(path, "w");
    if (out == nullptr) {
        return;
    }
    const long kept = frames < capacity ? frames : capacity;
    for (long f = 0; f < kept; ++f) {
        std::fprintf(out, "%lld.%09ld\n", static_cast<long long>(stamps[f].tv_sec),
                     stamps[f].tv_nsec);
    }
    std::fclose(out);
}

} // namespace

extern "C" void SDL_GL_SwapBuffers()
{
    realSwap()();
    if (frames < capacity) {
        clock_gettime(CLOCK_REALTIME, &stamps[frames]);
    }
    ++frames;
}
