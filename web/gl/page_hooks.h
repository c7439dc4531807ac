// What the page's script gives the layer: the functions of page_hooks.js, imported by the program.
#ifndef CUBARIUM_WEB_PAGE_HOOKS_H
#define CUBARIUM_WEB_PAGE_HOOKS_H

#include <cstdint>

extern "C" {
// At the program's first GL call, its window open: the page takes the
// window's size as the one the pointer is given in.
void pageWindowOpened();
// At the start of each frame, drawn or not: the drawing buffer follows the
// screen.
void pageFrameStarts();
// Nonzero while the browser has taken the WebGL context away.
int pageContextLost();
// The layer draws again after a lost context.
void pageGraphicsRestored();
// Hands control to the browser until the first of its animation frames at
// which ms milliseconds have passed on SDL's clock (at once, the next one).
void pageAwaitAnimationFrame(std::uint32_t ms);
// Ends the program; the page shows the message.
[[noreturn]] void pageGraphicsFailed(const char *message);
void pageFirstFrameDrawn();
// paused is 1 or 0; lifeTime is the time between generations, in ms.
void pageStatusChanged(int paused, std::uint32_t lifeTime);
}

#endif
