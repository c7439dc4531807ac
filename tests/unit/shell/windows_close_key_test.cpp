// The Windows program's Alt+F4, which SDL's Windows driver hands over as a
// key: the shell, built for Windows against the SDL double, ends as on the
// window's close, and keys that are not Alt+F4 reach the camera. Each run is
// a death test, in a process of its own; the shell's calls are written to
// its standard error, where the test reads them.
#include "call_log.h"
#include "case_name.h"
#include "events.h"
#include "sdl_double.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>

int SDL_main(int argc, char *argv[]);

namespace {

// A pattern that matches `text` as it stands.
std::string literally(const std::string &text)
{
    std::string pattern;
    for (const char c : text) {
        if (c == '.' || c == '(' || c == ')') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

// Start-up, a pass that dispatches the key, and one more pass.
[[noreturn]] void runWithKey(SDLMod mod, SDLKey sym)
{
    SdlScript script;
    script.readings = {1000, 1000, 1030, 1060};
    script.events = {{2, keyDown(sym, mod)}};
    useSdlScript(script);
    sendCallsTo(STDERR_FILENO);
    char name[] = "cubarium";
    char *argv[] = {name, nullptr};
    SDL_main(1, argv);
    _exit(87);
}

struct KeyCase {
    const char *name;
    SDLMod mod;
    SDLKey sym;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClosingKey : public testing::TestWithParam<KeyCase>
{
};

TEST_P(ClosingKey, EndsWithStatusZeroAfterShuttingDown)
{
    EXPECT_EXIT(runWithKey(GetParam().mod, GetParam().sym), testing::ExitedWithCode(0),
                "~TrackBallCamera\\(\\)\\s*~GameOfLife\\(\\)\\s*SDL_Quit\\(\\)\\s*$");
}

INSTANTIATE_TEST_SUITE_P(WindowsShell, ClosingKey,
                         testing::Values(KeyCase{"LeftAltF4", KMOD_LALT, SDLK_F4},
                                         KeyCase{"RightAltF4", KMOD_RALT, SDLK_F4},
                                         KeyCase{"ShiftAltF4", SDLMod(KMOD_LSHIFT | KMOD_LALT),
                                                 SDLK_F4}),
                         CaseName());

class OtherKey : public testing::TestWithParam<KeyCase>
{
};

TEST_P(OtherKey, GoesToTheCamera)
{
    EXPECT_EXIT(runWithKey(GetParam().mod, GetParam().sym),
                testing::ExitedWithCode(scriptEndedStatus),
                literally(call("camera.OnKeyboard", SDL_KEYDOWN, GetParam().sym)));
}

INSTANTIATE_TEST_SUITE_P(WindowsShell, OtherKey,
                         testing::Values(KeyCase{"F4", KMOD_NONE, SDLK_F4},
                                         KeyCase{"CtrlAltF4", SDLMod(KMOD_LCTRL | KMOD_LALT),
                                                 SDLK_F4},
                                         KeyCase{"AltF5", KMOD_LALT, SDLK_F5}),
                         CaseName());

} // namespace
