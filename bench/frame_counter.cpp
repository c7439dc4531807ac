// Preloaded into the program: wraps SDL_GL_SwapBuffers to stamp every
// presented frame with the wall clock and time the swap itself, SDL_Delay to
// time the sleeps between frames, and glBegin to count the primitives of each
// frame (6 for the box outline, then 6 per live cell). At exit it writes one
// line per frame to the file $CUBARIUM_FRAME_LOG:
//   presented-seconds.nanoseconds primitives swap-seconds sleep-seconds
// where the sleep is the one that led up to the frame.
#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

using SwapBuffers = void (*)();
using Begin = void (*)(GLenum);
using Delay = void (*)(Uint32);

struct Frame {
    timespec presented;
    long primitives;
    double swapSeconds;
    double sleepSeconds;
};

// Room for half an hour at the program's 33 frames per second; the records
// are kept in place so that counting adds no allocation to the frame.
constexpr long capacity = 1L << 16;
Frame records[capacity];
long frames = 0;
long primitives = 0;
double slept = 0;

double seconds(const timespec &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double monotonicNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return seconds(t);
}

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
        const Frame &r = records[f];
        std::fprintf(out, "%lld.%09ld %ld %.6f %.6f\n", static_cast<long long>(r.presented.tv_sec),
                     r.presented.tv_nsec, r.primitives, r.swapSeconds, r.sleepSeconds);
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

extern "C" void SDL_Delay(Uint32 ms)
{
    static const auto real = next<Delay>("SDL_Delay");
    const double start = monotonicNow();
    real(ms);
    slept += monotonicNow() - start;
}

extern "C" void SDL_GL_SwapBuffers()
{
    static const auto real = next<SwapBuffers>("SDL_GL_SwapBuffers");
    const double start = monotonicNow();
    real();
    const double swap = monotonicNow() - start;
    if (frames < capacity) {
        Frame &r = records[frames];
        clock_gettime(CLOCK_REALTIME, &r.presented);
        r.primitives = primitives;
        r.swapSeconds = swap;
        r.sleepSeconds = slept;
    }
    ++frames;
    primitives = 0;
    slept = 0;
}
