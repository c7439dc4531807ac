// The SDL functions, and the one of Xlib, that the page defines in place of its runtime's.
#include "gamelife.h"
#include "page_hooks.h"
#include "page_pipeline.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <emscripten.h>

// The program's domain, made by its start-up.
extern GameOfLife *domain;

namespace {

bool sleptSinceSwap = false;
bool drewAFrame = false;

// The page shows whether the program is paused and its pace: it hears of
// them with the first frame and after every frame that changed them.
void reportStatus()
{
    static bool reported = false;
    static bool paused = false;
    static Uint32 lifeTime = 0;
    const bool pausedNow = domain->getStatus();
    const Uint32 lifeTimeNow = domain->getLifeTime();
    if (reported && pausedNow == paused && lifeTimeNow == lifeTime) {
        return;
    }
    reported = true;
    paused = pausedNow;
    lifeTime = lifeTimeNow;
    pageStatusChanged(paused ? 1 : 0, lifeTime);
}

} // namespace

// The page has no cursor of its own to restore.
void SDL_SetCursor(SDL_Cursor *) {}

// The runtime's version only says on the console that it does nothing: the
// page holds nothing that needs letting go.
void SDL_Quit() {}

// The loop hands control to the browser only while it sleeps: the browser
// shows the last frame, runs its events and timers, and resumes the loop.
void SDL_Delay(Uint32 ms)
{
    sleptSinceSwap = true;
    emscripten_sleep(ms);
}

// A frame is shown when the loop next hands control to the browser. When a
// frame took longer than the loop's floor, no sleep comes before the next
// one, and the page would freeze with no frame shown and no input taken:
// such a swap yields itself, for as short a time as the browser allows.
void SDL_GL_SwapBuffers()
{
    pagePipeline().flush();
    if (!drewAFrame) {
        drewAFrame = true;
        pageFirstFrameDrawn();
    }
    reportStatus();
    if (!sleptSinceSwap) {
        emscripten_sleep(0);
    }
    sleptSinceSwap = false;
}

// The program sets its handler for a lost X connection only when SDL draws
// through X, which in the page it never does; defined so that the program
// links unchanged.
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler)
{
    return nullptr;
}
