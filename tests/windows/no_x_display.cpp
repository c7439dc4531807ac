// Windows has no X connection for the SDL double's script to break: a
// script that breaks it ends the test program as Xlib's own handler would.
#include "x11_double.h"

#include <cstdlib>

void breakDisplayConnection()
{
    std::exit(1);
}
