// The pace the recording domain of the shell's tests reports.
#ifndef CUBARIUM_TESTS_RECORDING_OBJECTS_H
#define CUBARIUM_TESTS_RECORDING_OBJECTS_H

#include <SDL.h>

// The pace that every recording domain reports through getLifeTime.
extern Uint32 scriptedLifeTime;

#endif
