// The program's shell: the window, the main loop, and the pacing of frames and generations.
#include "TrackBallCamera.h"
#include "gamelife.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <unistd.h>
#endif

double angleZ = 0.0;
int screenWidth = 1024;
int screenHeight = 768;
TrackBallCamera *camera = nullptr;
GameOfLife *domain = nullptr;

namespace {

const char *const caption = "Cubarium v2 - By Vurn";
constexpr int bitsPerPixel = 32;
constexpr Uint32 frameFloor = 30;
constexpr double spinPerMs = 0.02;
constexpr double fieldOfView = 35.0;
constexpr double nearPlane = 1.0;
constexpr double farPlane = 1000.0;

// What kept the program from starting, for the words a Windows user reads.
enum class Failure { noVideo, noScreen, noOpenGl };

#ifdef _WIN32
const char *adviceOn(Failure failure)
{
    switch (failure) {
    case Failure::noVideo:
        return "Cubarium could not start its graphics.\n\n"
               "Restart Windows and try again. If it happens again, update the graphics "
               "driver: through Windows Update, or from the website of the graphics card's "
               "or the computer's maker.";
    case Failure::noScreen:
        return "Cubarium has no screen to show its window on.\n\n"
               "The environment variable SDL_VIDEODRIVER names a video driver that shows "
               "nothing: remove it, then start Cubarium again.";
    case Failure::noOpenGl:
        break;
    }
    return "Cubarium needs an OpenGL graphics driver, and none could be started.\n\n"
           "Update the graphics driver: through Windows Update, or from the website of the "
           "graphics card's or the computer's maker. In a virtual machine or a remote "
           "desktop session there may be no OpenGL at all: run Cubarium on the computer "
           "itself.";
}
#endif

// Without a window there is nothing to run: say why and end, rather than
// loop forever with no GL context. SDL lets go first: a text-mode driver holds
// the terminal, and a line written before it is given back would vanish with
// the driver's screen.
[[noreturn]] void fail([[maybe_unused]] Failure failure, const std::string &line)
{
    SDL_Quit();
    std::fprintf(stderr, "cubarium: %s\n", line.c_str());
#ifdef _WIN32
    // A program started from the Start menu has no standard error anyone
    // reads: the user is told in a box, in plain words and what to try
    // first, then the line for those who would look it up or report it.
    const std::string message = std::string(adviceOn(failure)) + "\n\nDetails: cubarium: " + line;
    MessageBoxA(nullptr, message.c_str(), "Cubarium", MB_OK | MB_ICONERROR);
#endif
    std::exit(1);
}

[[noreturn]] void failWithSdlError(Failure failure, const char *what)
{
    fail(failure, std::string(what) + ": " + SDL_GetError());
}

// These drivers "open" a window that no screen shows: the program would
// render forever for nobody.
bool showsNothing(const char *driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

#ifdef _WIN32
// The installer and the uninstaller look for this name, in every session,
// to learn that a copy runs whose files they must not touch. Windows closes
// the handle when the program ends, however it ends.
void announceRunning()
{
    CreateMutexW(nullptr, FALSE, L"Global\\org.example.cubarium");
}
#else
// Xlib's own handler calls exit, whose handlers would shut SDL down over the
// dead connection, and SDL 1.2 cannot survive that: it hangs or crashes.
// Nothing is left to save, so leave at once without them.
[[noreturn]] int onDisplayLost(Display *)
{
    std::fputs("cubarium: lost the connection to the display\n", stderr);
    _exit(1);
}
#endif

void setUpGl()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, static_cast<double>(screenWidth) / screenHeight, nearPlane,
                   farPlane);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

#ifdef _WIN32
// Windows closes a window on Alt+F4 when the window's handler passes the
// key on to Windows' default handler, which SDL's Windows driver does not
// do: the key comes here instead. Ctrl held too makes it another key there.
bool closesWindow(const SDL_keysym &key)
{
    return key.sym == SDLK_F4 && (key.mod & KMOD_ALT) != 0 && (key.mod & KMOD_CTRL) == 0;
}
#endif

void onKeyDown(const SDL_KeyboardEvent &key)
{
#ifdef _WIN32
    if (closesWindow(key.keysym)) {
        std::exit(0);
    }
#endif
    switch (key.keysym.sym) {
    case SDLK_RETURN:
        domain->initDomain();
        break;
    case SDLK_ESCAPE:
        std::exit(0);
    case SDLK_SPACE:
        domain->switchStatus();
        break;
    case SDLK_UP:
        domain->decLifeTime();
        break;
    case SDLK_DOWN:
        domain->incLifeTime();
        break;
    default:
        camera->OnKeyboard(key);
        break;
    }
}

void dispatch(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        onKeyDown(event.key);
        break;
    case SDL_MOUSEMOTION:
        camera->OnMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        camera->OnMouseButton(event.button);
        break;
    case SDL_QUIT:
        std::exit(0);
    default:
        break;
    }
}

} // namespace

void xDraw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->look();
    glRotated(angleZ, 0, 0, 1);
    domain->drawDomain();
    domain->fillWithCubes();
    glFlush();
    SDL_GL_SwapBuffers();
}

// Registered with atexit before either object exists, so either may still be
// null here. The camera goes first: its destructor still talks to SDL.
void stop()
{
    delete camera;
    delete domain;
    SDL_Quit();
}

int main(int, char *[])
{
#ifdef _WIN32
    announceRunning();
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failWithSdlError(Failure::noVideo, "cannot initialise SDL video");
    }
    std::atexit(stop);
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) != nullptr && showsNothing(driver)) {
        fail(Failure::noScreen,
             std::string("cannot open the OpenGL window: there is no display to show it on "
                         "(SDL's video driver is \"") +
                 driver + "\")");
    }
    SDL_WM_SetCaption(caption, nullptr);
    if (SDL_SetVideoMode(screenWidth, screenHeight, bitsPerPixel, SDL_OPENGL) == nullptr) {
        failWithSdlError(Failure::noOpenGl, "cannot open the OpenGL window");
    }
#ifndef _WIN32
    // Set once the window is open, so that SDL's own set-up cannot replace it.
    if (std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(onDisplayLost);
    }
#endif
    setUpGl();
    camera = new TrackBallCamera;
    domain = new GameOfLife;
    domain->initDomain();
    xDraw();

    SDL_Event event;
    Uint32 last_time = SDL_GetTicks();
    Uint32 last_time2 = SDL_GetTicks();
    for (;;) {
        while (SDL_PollEvent(&event)) {
            dispatch(event);
        }
        const Uint32 current_time = SDL_GetTicks();
        // Unsigned differences stay right when the 32-bit clock wraps.
        const Uint32 ellapsed_time = current_time - last_time;
        const Uint32 ellapsed_time2 = current_time - last_time2;
        if (ellapsed_time < frameFloor) {
            SDL_Delay(frameFloor - ellapsed_time);
            continue;
        }
        // Restarting at this pass's reading, not when the interval ran out,
        // means lateness is never made up with a burst of generations.
        if (ellapsed_time2 >= domain->getLifeTime()) {
            if (!domain->getStatus()) {
                domain->simuleNext();
            }
            last_time2 = current_time;
        }
        if (!camera->isHold()) {
            angleZ += spinPerMs * static_cast<double>(ellapsed_time);
        }
        xDraw();
        last_time = current_time;
    }
}
