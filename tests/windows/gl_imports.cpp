// The import pointers of the GL double's functions, for code built against
// Windows' GL header.
#include <GL/gl.h>

// Windows' GL header declares GL's functions as imported from opengl32.dll,
// so the domain and the camera, built as the program has them, call each
// through a pointer named __imp_NAME, which the DLL's import library would
// define. The doubles stand in for the DLL, so they define the pointers too;
// the GL double itself is built with the marks left out (CMakeLists.txt).
#define CUBARIUM_IMPORTED(name)                                                                    \
    extern "C" {                                                                                   \
    decltype(&name) __imp_##name = &name;                                                          \
    }

CUBARIUM_IMPORTED(glBegin)
CUBARIUM_IMPORTED(glEnd)
CUBARIUM_IMPORTED(glVertex3d)
CUBARIUM_IMPORTED(glColor3ub)
CUBARIUM_IMPORTED(glColor4ub)
CUBARIUM_IMPORTED(glMatrixMode)
CUBARIUM_IMPORTED(glLoadIdentity)
CUBARIUM_IMPORTED(glRotated)
CUBARIUM_IMPORTED(glClear)
CUBARIUM_IMPORTED(glEnable)
CUBARIUM_IMPORTED(glBlendFunc)
CUBARIUM_IMPORTED(glFlush)
