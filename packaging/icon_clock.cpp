// The clocks the program reads, wound by packaging/make-icons.sh so that every run draws the same
// icon: preloaded into the program, time() gives one fixed second, which seeds the world the same
// way each time, and SDL's millisecond clock stands still until the script says go, then moves by
// exactly what each SDL_Delay asks for, up to a set stop. The program then draws the same frames
// at the same instants, whatever the machine's load, and the script can take its input and its
// screenshot while the clock stands still.
//
// Set by the script:
//   CUBARIUM_CLOCK_SECOND   what time() returns
//   CUBARIUM_CLOCK_DIR      a folder: the clock starts once a file "go" is in it, and a file
//                           "stopped" is made there once the frame at the stop has been drawn
//   CUBARIUM_CLOCK_STOP_MS  where SDL's clock stops
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

std::uint32_t ticks = 0;
bool started = false;
bool stopped = false;

std::string inClockDir(const char *name)
{
    const char *dir = std::getenv("CUBARIUM_CLOCK_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/" + name;
}

std::uint32_t stopMs()
{
    const char *stop = std::getenv("CUBARIUM_CLOCK_STOP_MS");
    return stop != nullptr ? static_cast<std::uint32_t>(std::strtoul(stop, nullptr, 10)) : 0;
}

void sleepMs(std::uint32_t ms)
{
    usleep(static_cast<useconds_t>(ms) * 1000);
}

// Makes the file that tells the script the last frame is on the screen.
void sayStopped()
{
    const std::string path = inClockDir("stopped");
    if (FILE *file = std::fopen(path.c_str(), "w")) {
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

std::uint32_t SDL_GetTicks()
{
    return ticks;
}

// The frame loop waits here between frames: the wait is the clock's step. While the clock
// stands still the wait is real, so that the program keeps taking its events without a busy
// loop; while it runs, a millisecond lets the X server keep up.
void SDL_Delay(std::uint32_t ms)
{
    if (!started) {
        started = access(inClockDir("go").c_str(), F_OK) == 0;
    }
    if (!started || stopped) {
        sleepMs(ms);
        return;
    }
    const std::uint32_t stop = stopMs();
    if (ticks >= stop) {
        stopped = true;
        sayStopped();
        return;
    }
    ticks = stop - ticks < ms ? stop : ticks + ms;
    sleepMs(1);
}
}
