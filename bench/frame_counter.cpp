// Preloaded into the program: wraps SDL_GL_SwapBuffers to stamp every
// presented frame with the wall clock, and glBegin to count the primitives
// of each frame (6 for the box outline, then 6 per live cell). At exit it
// writes one "seconds.nanoseconds primitives" line per frame to the file
// $CUBARIUM_FRAME_LOG.
#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

using SwapBuffers = void (*)();
using Begin = void (*)(GLenum);

struct Frame {
    timespec presented;
    long primitives;
};

// Room for half an hour at the program's 33 frames per second; the records
// are kept in place so that counting adds no allocation to the frame.
constexpr long capacity = 1L << 16;
Frame records[capacity];
long frames = 0;
long primitives = 0;

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void writeRecords()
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
        std::fprintf(out, "%lld.%09ld %ld\n", static_cast<long long>(records[f].presented.tv_sec),
                     records[f].presented.tv_nsec, records[f].primitives);
    }
    std::fclose(out);
}

} // namespace

extern "C" void APIENTRY glBegin(GLenum mode)
{
    static const auto real = next<Begin>("glBegin");
    real(mode);
    ++primitives;
}

extern "C" void SDL_GL_SwapBuffers()
{
    static const auto real = next<SwapBuffers>("SDL_GL_SwapBuffers");
    real();
    if (frames < capacity) {
        clock_gettime(CLOCK_REALTIME, &records[frames].presented);
        records[frames].primitives = primitives;
    }
    ++frames;
    primitives = 0;
}
