// The Xlib double: a broken connection to the X server.
#ifndef CUBARIUM_TESTS_X11_DOUBLE_H
#define CUBARIUM_TESTS_X11_DOUBLE_H

// What Xlib does when it finds its connection to the X server broken: it
// calls the I/O error handler that was installed, and ends the process with
// exit(1) should that handler return. With none installed, its own handler
// prints a message and exits.
[[noreturn]] void breakDisplayConnection();

#endif
