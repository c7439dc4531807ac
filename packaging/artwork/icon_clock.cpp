// The clocks the program reads, wound for packaging/artwork/make-icons.sh so that every run draws
// the same icon. Preloaded into the program: time() gives one fixed second, which seeds the world
// the same way each time, and SDL's millisecond clock stands still until the program has taken the
// script's drag (the left button's first release), then moves by exactly what each SDL_Delay
// asks for, up to a set stop. The program then draws the same frames at the same instants,
// whatever the machine's load, and the script takes its screenshot once the clock has stopped.
//
// Set by the script:
//   CUBARIUM_CLOCK_SECOND   what time() returns
//   CUBARIUM_CLOCK_STOP_MS  where SDL's clock stops
//   CUBARIUM_CLOCK_STOPPED  a file made once the frame at the stop has been drawn
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

Uint32 ticks = 0;
bool started = false;
bool stopped = false;

Uint32 stopMs()
{
    const char *stop = std::getenv("CUBARIUM_CLOCK_STOP_MS");
    return stop != nullptr ? static_cast<Uint32>(std::strtoul(stop, nullptr, 10)) : 0;
}

void sleepMs(Uint32 ms)
{
    usleep(static_cast<useconds_t>(ms) * 1000);
}

// Tells the script that the last frame is on the screen.
void sayStopped()
{
    const char *path = std::getenv("CUBARIUM_CLOCK_STOPPED");
    if (path == nullptr) {
        return;
    }
    if (FILE *file = std::fopen(path, "w")) {
        std::fclose(file);
    }
}

} // namespace

extern "C" {

std::time_t time(std::time_t *result)
{
    const char *second = std::getenv("CUBARIUM_CLOCK_SECOND");
    const std::time_t now = second != nullptr ? std::strtoll(second, nullptr, 10) : 0;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}

// The program drains every pending event before it next waits, so once the release is taken
// here the whole drag has reached the camera.
int SDL_PollEvent(SDL_Event *event)
{
    using PollEvent = int (*)(SDL_Event *);
    static const auto next = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = next(event);
    if (got != 0 && event != nullptr && event->type == SDL_MOUSEBUTTONUP &&
        event->button.button == SDL_BUTTON_LEFT) {
        started = true;
    }
    return got;
}

Uint32 SDL_GetTicks()
{
    return ticks;
}

// The frame loop waits here between frames: the wait is the clock's step. While the clock
// stands still the wait is real, so that the program keeps taking its events without a busy
// loop; while it runs, a millisecond lets the X server keep up.
void SDL_Delay(Uint32 ms)
{
    if (!started || stopped) {
        sleepMs(ms);
        return;
    }
    const Uint32 stop = stopMs();
    if (ticks >= stop) {
        stopped = true;
        sayStopped();
        return;
    }
    ticks = stop - ticks < ms ? stop : ticks + ms;
    sleepMs(1);
}
}
