// The page's one pipeline, behind its GL calls, drawing with WebGL.
#ifndef CUBARIUM_WEB_PAGE_PIPELINE_H
#define CUBARIUM_WEB_PAGE_PIPELINE_H

#include "fixed_pipeline.h"

// The pipeline behind the page's GL calls (gl_entry_points.cpp), drawing
// with WebGL: made at the first of them, when the program's window is open,
// and null before. The program makes some 200,000 calls a frame, so the one
// made is reached inline.
extern FixedPipeline *pagePipelineMade;
FixedPipeline &makePagePipeline();

inline FixedPipeline &pagePipeline()
{
    return pagePipelineMade != nullptr ? *pagePipelineMade : makePagePipeline();
}

#endif
