// A window's class (WM_CLASS), by which docks match it to its menu entry.
#ifndef CUBARIUM_TESTS_WINDOW_CLASS_H
#define CUBARIUM_TESTS_WINDOW_CLASS_H

#include "x_session.h"

#include <optional>
#include <string>

// WM_CLASS: the instance name and the class name.
struct WindowClass {
    std::string instance;
    std::string name;
};

// The WM_CLASS of a window on the current display, if it has one.
std::optional<WindowClass> windowClassOf(Window window);

// The value of KEY in the [Desktop Entry] group of the desktop entry file
// at `path`, if it is there.
std::optional<std::string> desktopEntryValue(const std::string &path, const std::string &key);

#endif
