// The script that the SDL double plays: clock readings, events and start-up.
#ifndef CUBARIUM_TESTS_SDL_DOUBLE_H
#define CUBARIUM_TESTS_SDL_DOUBLE_H

#include <SDL.h>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the SDL double answers. The clock returns the readings in turn; an
// event queued after n readings is handed out once the clock has been read n
// times, so a test lays out what the queue holds at each pass. A connection
// lost after n readings breaks in the first event poll after them, where a
// real X11 driver would find it broken.
struct SdlScript {
    struct Pending {
        std::size_t afterReadings;
        SDL_Event event;
    };

    int initResult = 0;
    bool windowFails = false;
    std::string videoDriver = "x11";
    std::optional<std::size_t> connectionLostAfterReadings;
    std::string error = "scripted SDL error";
    std::vector<Uint32> readings;
    std::vector<Pending> events;
};

void useSdlScript(const SdlScript &script);

// The status a process ends with when it reads the clock once more than the
// script provides: no run can outlast its script.
constexpr int scriptEndedStatus = 86;

#endif
