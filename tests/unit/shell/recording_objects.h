// What the recording domain and camera of the shell's tests give the shell.
#ifndef CUBARIUM_TESTS_RECORDING_OBJECTS_H
#define CUBARIUM_TESTS_RECORDING_OBJECTS_H

#include "gl_double.h"

#include <SDL.h>

// The pace that every recording domain reports through getLifeTime.
extern Uint32 scriptedLifeTime;

// The view transform that the recording camera's look applies: a tilt,
// which a spin about Z does not commute with, so a frame's model-view
// matrix tells where in it the view was applied.
Matrix cameraView();

#endif
