// A connection to the test's X server, without Xlib's header.
#ifndef CUBARIUM_TESTS_X_SESSION_H
#define CUBARIUM_TESTS_X_SESSION_H

#include "picture.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// Xlib's own header stays out of the tests: its macros (None, True, Bool...)
// clash with the test framework.
struct _XDisplay;
using Window = unsigned long;

struct WindowSize {
    int width, height;
};

// The window went away under a request that needed it.
struct WindowGone : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether the window's name (WM_NAME) is exactly this one.
bool hasName(_XDisplay *display, Window window, const std::string &name);

// The first mapped top-level window on the display that `wanted` takes.
std::optional<Window> firstMappedTopLevel(_XDisplay *display,
                                          const std::function<bool(Window)> &wanted);

// One connection to the X server that the program under test draws on: it
// finds the program's window, reads its pixels and types and clicks into it
// through the XTest extension, as a person at the desk would.
class XSession
{
public:
    XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;
    ~XSession();

    // The mapped top-level window whose name is exactly this caption.
    std::optional<Window> findWindow(const std::string &caption, std::chrono::milliseconds limit);
    WindowSize size(Window window);
    Picture grab(Window window);

    // Puts the pointer in the middle of the window and the keyboard focus on
    // it: with no window manager nothing else would.
    void enter(Window window);
    void pointTo(Window window, int x, int y);
    void tapKey(unsigned long keysym);
    void key(unsigned long keysym, bool press);
    void button(unsigned int number, bool press);
    void click(unsigned int number);
    void moveBy(int dx, int dy);
    // What a window manager sends when the user closes the window.
    void requestClose(Window window);
    // Waits until the server has handled every request sent so far.
    void sync();
    // Lets go of the server before a test kills it: on a broken connection
    // Xlib's default handler would end the test process. Nothing but the
    // destructor may follow.
    void close();

private:
    _XDisplay *display_;
};

#endif
