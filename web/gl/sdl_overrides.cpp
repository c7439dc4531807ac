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

// The loop hands control to the browser only here and at the swap, and
// every frame starts on one of the browser's animation frames: a sleep
// lasts until the first animation frame at which it has run out, on the
// program's own clock. The loop then finds its floor passed, and draws.
void SDL_Delay(Uint32 ms)
{
    pageAwaitAnimationFrame(ms);
}

// A frame is shown once the loop hands control to the browser, which it
// does here, until the next animation frame: a frame that took longer than
// the loop's floor, and so needs no sleep before the next, is shown all the
// same, and the page goes on taking input.
void SDL_GL_SwapBuffers()
{
    pagePipeline().endFrame();
    if (!drewAFrame) {
        drewAFrame = true;
        pageFirstFrameDrawn();
    }
    reportStatus();
    pageAwaitAnimationFrame(0);
}

// The program sets its handler for a lost X connection only when SDL draws
// through X, which in the page it never does; defined so that the program
// links unchanged.
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler)
{
    return nullptr;
}
