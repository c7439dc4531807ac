// The desktop tests' own entry point: CTest runs the binary once per case,
// with a filter naming it, and a run in which the filter selects nothing, or
// a test skips, would otherwise pass without checking anything.
#include "sdl_under_test.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace {

bool present(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool sdlLibraryPresent()
{
    const std::string &library = sdlUnderTest().library;
    if (present(library)) {
        return true;
    }
    std::cerr << "The " << sdlUnderTest().implementation << " SDL 1.2 library " << library
              << " is missing. Unpack classic SDL 1.2 from Debian's libsdl1.2debian with"
                 " scripts/fetch-classic-sdl.sh " CUBARIUM_CLASSIC_SDL_ROOT
                 " (scripts/test.sh does), or set the CMake cache variable"
                 " CUBARIUM_CLASSIC_SDL_DIR to a folder that holds libSDL-1.2.so.0.\n";
    return false;
}

// A program that a runner starts (the Windows program under Wine, an ARM
// program under qemu), the runner and the SDL the program must load.
bool runProgramPresent()
{
    const SdlUnderTest &sdl = sdlUnderTest();
    bool found = true;
    for (const std::string &path : {sdl.command.front(), sdl.command.back(), sdl.library}) {
        if (!present(path)) {
            std::cerr << "Missing: \"" << path << "\".\n";
            found = false;
        }
    }
    if (found) {
        return true;
    }
    if (sdl.implementation == "wine") {
        std::cerr << "Build the Windows program with scripts/build-windows.sh, or set the CMake"
                     " cache variable CUBARIUM_WINDOWS_DIR to a folder that holds cubarium.exe"
                     " and SDL.dll.\n";
    } else {
        std::cerr << "Build the ARM programs and their chroot with scripts/build-arm.sh.\n";
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const bool underRunner = sdlUnderTest().command.size() > 1;
    if (!(underRunner ? runProgramPresent() : sdlLibraryPresent())) {
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest &tests = *testing::UnitTest::GetInstance();
    if (tests.test_to_run_count() == 0) {
        std::cerr << "No test matches the filter \"" << GTEST_FLAG_GET(filter) << "\".\n";
        return 1;
    }
    if (tests.skipped_test_count() > 0) {
        std::cerr << "A desktop test that cannot run what it checks fails; it does not skip.\n";
        return 1;
    }
    return status;
}
