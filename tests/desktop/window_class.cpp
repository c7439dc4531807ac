// Reads a window's WM_CLASS, and a value of a desktop entry, for the checks that the two match.
#include "window_class.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fstream>
#include <memory>

// Fetches the two values to be compared: a live window's class, over an X connection opened for
// this call alone, and a key from a desktop entry file. The two functions share no state, and both
// return nothing when the value cannot be had.
std::optional<WindowClass> windowClassOf(Window window)
{
    const std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
    if (!display) {
        return std::nullopt;
    }
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display.get(), window, &hint) == 0) {
        return std::nullopt;
    }
    WindowClass found{hint.res_name != nullptr ? hint.res_name : "",
                      hint.res_class != nullptr ? hint.res_class : ""};
    // Xlib leaves both strings to the caller to free; found already holds copies.
    XFree(hint.res_name);
    XFree(hint.res_class);
    return found;
}

std::optional<std::string> desktopEntryValue(const std::string &path, const std::string &key)
{
    std::ifstream file(path);
    std::string line;
    bool inEntry = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.front() == '[') {
            // Another group's header switches matching off, so its keys are passed over.
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::nullopt;
}
