// The batches of a frame drawn through WebGL: one shader, indexed quads, uploads only when changed.
#ifndef CUBARIUM_WEB_WEBGL_RENDERER_H
#define CUBARIUM_WEB_WEBGL_RENDERER_H

#include "restoring_renderer.h"

#include <string>
#include <vector>

// Draws the pipeline's batches with WebGL 1, through the page's current
// context: a vertex buffer for each draw of a frame, refilled only when its
// vertices changed, one index buffer that makes each quad's four corners two
// triangles, and one shader that applies the draw's matrix and the vertices'
// colours.
class WebGlRenderer final : public RestoringRenderer
{
public:
    // Needs the page's context current: made at the program's first GL
    // call, once its window is open.
    WebGlRenderer();

private:
    bool contextLost() override;
    std::string build() override;
    Size fitBuffer() override;
    void applyClear(GLbitfield mask) override;
    void applyDraw(const DrawnBatches::Batch &batch, std::size_t place, bool upload) override;
    void applyEnable(GLenum capability) override;
    void applyBlendFunc(GLenum source, GLenum destination) override;
    void restored() override;
    void fail(const std::string &why) override;

    void bindPlace(const std::vector<Vertex> &vertices, std::size_t place, bool upload);

    GLint transformLocation;
    std::vector<GLuint> buffers;
};

#endif
