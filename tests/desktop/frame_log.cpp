// Preloaded into the program by the desktop cases that judge its pace: a line per frame.
//
// It wraps SDL_GetTicks, glClear, glVertex3d and SDL_GL_SwapBuffers, and
// changes nothing they do. At each swap it appends to $CUBARIUM_FRAME_LOG
//   CLOCK WORLD
// the program's clock for the frame (the last reading before the frame's
// clear, the one its loop paced the frame by) and a hash of the vertices the
// frame drew: they are in the world's own coordinates, untouched by the spin
// or the view, so the hash changes exactly when the cells do. A frame drawn
// before any reading of the clock has none: "- WORLD".
#include <GL/gl.h>
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool clockRead = false;
Uint32 lastReading = 0;
bool frameClockRead = false;
Uint32 frameClock = 0;
std::uint32_t world = 0;

// FNV-1a over the bytes of each vertex, in the order drawn.
void hashIn(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t at = 0; at < size; ++at) {
        world = (world ^ bytes[at]) * 16777619u;
    }
}

void writeFrame()
{
    static const int log = [] {
        const char *path = std::getenv("CUBARIUM_FRAME_LOG");
        return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    if (log < 0) {
        return;
    }
    char line[64];
    const int length = frameClockRead
                           ? std::snprintf(line, sizeof line, "%u %u\n", frameClock, world)
                           : std::snprintf(line, sizeof line, "- %u\n", world);
    // One write a line, so that a reader never sees half of one. A line
    // that cannot be written shows as a frame missing from the log.
    const ssize_t written = write(log, line, static_cast<std::size_t>(length));
    static_cast<void>(written);
}

} // namespace

extern "C" Uint32 SDLCALL SDL_GetTicks()
{
    static const auto real = next<Uint32(SDLCALL *)()>("SDL_GetTicks");
    lastReading = real();
    clockRead = true;
    return lastReading;
}

extern "C" void APIENTRY glClear(GLbitfield mask)
{
    static const auto real = next<void(APIENTRY *)(GLbitfield)>("glClear");
    real(mask);
    frameClockRead = clockRead;
    frameClock = lastReading;
    world = 2166136261u;
}

extern "C" void APIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    static const auto real = next<void(APIENTRY *)(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    real(x, y, z);
    const GLdouble vertex[3] = {x, y, z};
    hashIn(vertex, sizeof vertex);
}

extern "C" void SDLCALL SDL_GL_SwapBuffers()
{
    static const auto real = next<void(SDLCALL *)()>("SDL_GL_SwapBuffers");
    real();
    writeFrame();
}
