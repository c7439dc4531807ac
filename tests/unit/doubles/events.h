// SDL events filled as SDL fills them, for the scripted event queue.
#ifndef CUBARIUM_TESTS_EVENTS_H
#define CUBARIUM_TESTS_EVENTS_H

#include <SDL.h>

// SDL event records filled the way SDL fills them, the fields that the
// program ignores (scancode, unicode, state, pointer position) included.

inline SDL_Event eventOfType(Uint8 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

inline SDL_Event keyEvent(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE)
{
    SDL_Event event = eventOfType(type);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = 42;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = 'x';
    return event;
}

inline SDL_Event keyDown(SDLKey sym, SDLMod mod = KMOD_NONE)
{
    return keyEvent(SDL_KEYDOWN, sym, mod);
}

inline SDL_Event keyUp(SDLKey sym)
{
    return keyEvent(SDL_KEYUP, sym);
}

inline SDL_Event motion(Sint16 xrel, Sint16 yrel)
{
    SDL_Event event = eventOfType(SDL_MOUSEMOTION);
    event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    event.motion.x = 500;
    event.motion.y = 400;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return event;
}

inline SDL_Event buttonEvent(Uint8 type, Uint8 button)
{
    SDL_Event event = eventOfType(type);
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 500;
    event.button.y = 400;
    return event;
}

inline SDL_Event buttonDown(Uint8 button)
{
    return buttonEvent(SDL_MOUSEBUTTONDOWN, button);
}

inline SDL_Event buttonUp(Uint8 button)
{
    return buttonEvent(SDL_MOUSEBUTTONUP, button);
}

#endif
