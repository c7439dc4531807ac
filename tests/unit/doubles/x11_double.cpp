// Stands in for Xlib, of which the program only installs an I/O error
// handler: the call is recorded, and the handler kept for the moment the
// script breaks the connection.
#include "x11_double.h"

#include "call_log.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

namespace {

int xlibDefaultHandler(Display *)
{
    std::fputs("XIO: fatal IO error 11 (Resource temporarily unavailable) on X server\n", stderr);
    std::exit(1);
}

XIOErrorHandler installed = xlibDefaultHandler;

} // namespace

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler)
{
    record(call("XSetIOErrorHandler", Verbatim{handler == nullptr ? "NULL" : "handler"}));
    const XIOErrorHandler previous = installed;
    installed = handler == nullptr ? xlibDefaultHandler : handler;
    return previous;
}

void breakDisplayConnection()
{
    installed(nullptr);
    std::exit(1);
}
