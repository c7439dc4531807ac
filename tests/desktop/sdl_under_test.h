// The SDL 1.2 implementation a desktop test case runs the program on.
#ifndef CUBARIUM_TESTS_SDL_UNDER_TEST_H
#define CUBARIUM_TESTS_SDL_UNDER_TEST_H

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The SDL 1.2 implementation that the program under test must run on. The
// desktop tests run every case on each implementation that users meet; CTest
// names it in the test's environment, and puts a library that is not the
// build's own first on LD_LIBRARY_PATH. The third is the Windows program with
// its own SDL.dll, run under Wine; the fourth and fifth, the ARM programs
// (arm64, armhf) on the sdl12-compat of their chroot, run under qemu.
struct SdlUnderTest {
    // "compat", "classic", "wine", "arm64" or "armhf", for messages and for
    // tests whose expectations depend on the implementation.
    std::string implementation;
    // The libSDL-1.2 file the program must load, or SDL.dll under Wine.
    std::string library;
    // What starts the program: the executable, or a runner (Wine's, qemu's)
    // and the program it runs.
    std::vector<std::string> command;
    // Whether the program's own process shows which SDL it maps: not under
    // Wine, whose server traces the process itself; under qemu, the
    // emulator maps the program's libraries into its own memory.
    bool traced = true;
    // The SDL video driver that opens windows on an X display, for a case
    // that names it.
    std::string displayDriver;
    // How much longer than the native program this one may take to start and
    // to end: Wine starts its own services in a fresh prefix, and without a
    // window manager it waits about two seconds for the window to go before
    // the process ends; qemu translates every library's code as it first
    // runs.
    std::chrono::milliseconds startAllowance{0};
    std::chrono::milliseconds exitAllowance{0};
    // How many times longer every wait on the program's pictures lasts:
    // under qemu the program draws a frame or a few a second where the
    // native one draws 33, and a picture that holds for half a second is
    // still only if several frames came meanwhile.
    int slowdown = 1;
};

// From CUBARIUM_SDL_IMPLEMENTATION and CUBARIUM_SDL_LIBRARY (and, for "wine",
// CUBARIUM_PROGRAM and CUBARIUM_WINE_RUNNER; for "arm64" and "armhf",
// CUBARIUM_PROGRAM and CUBARIUM_ARM_RUNNER), or the library the program was
// built against when the test binary is run by hand.
const SdlUnderTest &sdlUnderTest();

// What the memory map of a process shows about the SDL it runs on.
struct SdlSeen {
    enum Kind { notYet, meant, wrong } kind;
    // Why it is wrong.
    std::string fault;
};

// Judges the libraries mapped into process `pid` now. `finished` says the
// process has stopped for good with its memory still mapped; a live process
// that maps no libSDL-1.2 may still be starting, or already gone.
SdlSeen sdlSeenIn(pid_t pid, bool finished);

#endif
