#ifndef CUBARIUM_WEB_WEB_PLATFORM_H
#define CUBARIUM_WEB_WEB_PLATFORM_H

#include "fixed_pipeline.h"

// The pipeline behind the page's GL calls (gl_entry_points.cpp), drawing
// with WebGL.
FixedPipeline &pagePipeline();

#endif
