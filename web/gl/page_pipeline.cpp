// The page's one pipeline, behind its GL calls, drawing with WebGL.
#include "page_pipeline.h"

#include "webgl_renderer.h"

FixedPipeline *pagePipelineMade = nullptr;

FixedPipeline &makePagePipeline()
{
    static WebGlRenderer renderer;
    static FixedPipeline pipeline(renderer);
    pagePipelineMade = &pipeline;
    return pipeline;
}
