// The test's connection to its X server: windows, their pixels and input.
#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Shifts the mask down until its lowest set bit is bit 0, then shifts the pixel equally far and
// keeps the masked bits. Pixel 0x123456 with mask 0xFF00 gives shift 8 and the value 0x34.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    // Without the test for zero an empty mask would loop for ever; with it the result is 0.
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<std::uint8_t>((pixel >> shift) & mask);
}

// Xlib's default handler ends the process on any error, such as a request on
// a window that its owner has just destroyed; the calls that can meet one
// check their results instead.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

bool hasName(Display *display, Window window, const std::string &name)
{
    char *found = nullptr;
    // A window without a name and one that has just gone both count as no match.
    if (XFetchName(display, window, &found) == 0 || found == nullptr) {
        return false;
    }
    const bool same = name == found;
    XFree(found);
    return same;
}

// Looks only at direct children of the root, from the bottom of the stacking order up, so of
// several matches the lowest one is returned.
std::optional<Window> firstMappedTopLevel(Display *display,
                                          const std::function<bool(Window)> &wanted)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // A window may be destroyed after the list was read. The attributes are filled in only if
        // the call succeeds, so that is tested before map_state, and `wanted` sees viewable
        // windows only.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && wanted(children[i])) {
            found = children[i];
        }
    }
    XFree(children);
    return found;
}

XSession::XSession() : display_(XOpenDisplay(nullptr))
{
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
    // The handler is set for the whole process, not for this connection alone, and stays after
    // close().
    XSetErrorHandler(ignoreError);
}

XSession::~XSession()
{
    close();
}

std::optional<Window> XSession::findWindow(const std::string &caption,
                                           std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (auto window = firstMappedTopLevel(display_, [&](Window candidate) {
                return hasName(display_, candidate, caption);
            })) {
            return window;
        }
        // The deadline is tested after the search, so a limit of 0 still searches once. With 120
        // ms the searches come at about 0, 50, 100 and 150 ms.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WindowSize XSession::size(Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        throw WindowGone("cannot read the window's attributes");
    }
    return WindowSize{attributes.width, attributes.height};
}

// The window can vanish or shrink between reading its size and reading its pixels. Either failure
// throws WindowGone, so a caller that polls has one exception to catch.
Picture XSession::grab(Window window)
{
    const WindowSize shape = size(window);
    XImage *image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(shape.width),
                              static_cast<unsigned>(shape.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        throw WindowGone("cannot read the window's pixels");
    }
    Picture picture;
    picture.width = shape.width;
    picture.height = shape.height;
    picture.pixels.reserve(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height));
    // Rows go from top to bottom, so pixel (x, y) lands at y * width + x: in a picture 640 wide,
    // (3, 2) is at 1283.
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels.push_back(Rgb{channel(pixel, image->red_mask),
                                         channel(pixel, image->green_mask),
                                         channel(pixel, image->blue_mask)});
        }
    }
    // Frees the pixel data along with the image; the picture holds its own copy.
    XDestroyImage(image);
    return picture;
}

void XSession::enter(Window window)
{
    const WindowSize shape = size(window);
    pointTo(window, shape.width / 2, shape.height / 2);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    sync();
}

void XSession::pointTo(Window window, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates. For a window at (100, 50), the point (20, 30)
    // becomes (120, 80).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
}

void XSession::key(unsigned long keysym, bool press)
{
    // Only the key itself is sent, without modifiers: a symbol that needs Shift arrives as the
    // unshifted one unless the caller holds Shift.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) {
        throw std::runtime_error("no key code for keysym " + std::to_string(keysym));
    }
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
}

void XSession::tapKey(unsigned long keysym)
{
    key(keysym, true);
    key(keysym, false);
    sync();
}

// The server holds the button down until the matching release. Nothing is flushed here, so callers
// end a sequence with sync() or a call that syncs.
void XSession::button(unsigned int number, bool press)
{
    XTestFakeButtonEvent(display_, number, press ? True : False, CurrentTime);
}

// X reports a wheel notch as a press and release of button 4 or 5, so this also turns the wheel.
void XSession::click(unsigned int number)
{
    button(number, true);
    button(number, false);
    sync();
}

void XSession::moveBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
}

void XSession::requestClose(Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window. The window stays until that client acts on it.
    XSendEvent(display_, window, False, NoEventMask, &event);
    sync();
}

void XSession::sync()
{
    // False keeps events that are already queued.
    XSync(display_, False);
}

void XSession::close()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        // Clearing the pointer makes a second call, such as the destructor's after an explicit
        // close(), do nothing.
        display_ = nullptr;
    }
}
