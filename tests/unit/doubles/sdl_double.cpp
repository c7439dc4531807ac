// Stands in for the SDL library: each entry point the program uses records
// its call, and the clock, the event queue and the results of start-up follow
// the script.
#include "sdl_double.h"

#include "call_log.h"
#include "x11_double.h"

#include <cstring>
#include <unistd.h>

namespace {

SdlScript script;
// This and eventsTaken are positions in the current script, so useSdlScript resets both whenever
// it replaces it.
std::size_t readingsTaken = 0;
std::size_t eventsTaken = 0;
SDL_Surface window;

bool eventPending()
{
    // Only the next event in line is looked at, so one that is not yet due holds back all those
    // behind it. Tests should list events by rising afterReadings.
    return eventsTaken < script.events.size() &&
           script.events[eventsTaken].afterReadings <= readingsTaken;
}

Verbatim pointerName(const void *pointer)
{
    // An address would change between runs, so only null or not is logged.
    return {pointer == nullptr ? "NULL" : "cursor"};
}

} // namespace

void useSdlScript(const SdlScript &next)
{
    script = next;
    readingsTaken = 0;
    eventsTaken = 0;
}

int SDL_Init(Uint32 flags)
{
    record(call("SDL_Init", maskNames(flags, {{SDL_INIT_VIDEO, "SDL_INIT_VIDEO"}})));
    return script.initResult;
}

void SDL_Quit()
{
    record(call("SDL_Quit"));
}

char *SDL_GetError()
{
    record(call("SDL_GetError"));
    return script.error.data();
}

void SDL_WM_SetCaption(const char *title, const char *icon)
{
    record(call("SDL_WM_SetCaption", title, icon));
}

SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    record(call("SDL_SetVideoMode", width, height, bpp,
                maskNames(flags, {{SDL_OPENGL, "SDL_OPENGL"}})));
    // The surface is never filled in; only its non-null address matters here.
    return script.windowFails ? nullptr : &window;
}

char *SDL_VideoDriverName(char *buffer, int size)
{
    record(call("SDL_VideoDriverName"));
    if (size <= 0) {
        return nullptr;
    }
    std::strncpy(buffer, script.videoDriver.c_str(), static_cast<std::size_t>(size) - 1);
    // strncpy adds no terminator when the name fills the space: with size 3, x11 becomes x1.
    buffer[size - 1] = '\0';
    return buffer;
}

int SDL_PollEvent(SDL_Event *event)
{
    // Comes before the queue, so a lost connection wins over a waiting event.
    if (script.connectionLostAfterReadings &&
        readingsTaken >= *script.connectionLostAfterReadings) {
        breakDisplayConnection();
    }
    if (!eventPending()) {
        return 0;
    }
    // A null pointer only asks whether an event is waiting and leaves it queued.
    if (event != nullptr) {
        *event = script.events[eventsTaken++].event;
    }
    return 1;
}

Uint32 SDL_GetTicks()
{
    if (readingsTaken == script.readings.size()) {
        // Ends the process at once, without running exit handlers.
        _exit(scriptEndedStatus);
    }
    record(call("SDL_GetTicks"));
    return script.readings[readingsTaken++];
}

void SDL_Delay(Uint32 ms)
{
    record(call("SDL_Delay", ms));
}

void SDL_GL_SwapBuffers()
{
    record(call("SDL_GL_SwapBuffers"));
}

void SDL_SetCursor(SDL_Cursor *cursor)
{
    record(call("SDL_SetCursor", pointerName(cursor)));
}
