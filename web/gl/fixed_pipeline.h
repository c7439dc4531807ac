// GL's fixed-function state as the page keeps it: the two matrices, the colour and the batches.
#ifndef CUBARIUM_WEB_FIXED_PIPELINE_H
#define CUBARIUM_WEB_FIXED_PIPELINE_H

#include "matrix.h"
#include "renderer.h"

#include <GL/gl.h>
#include <array>
#include <cstddef>
#include <vector>

// The part of GL 1.1 that the program draws with: the two matrices, the
// current colour, quads and line loops between begin and end, and the few
// state changes. The vertices of consecutive primitives of one kind are
// batched, in the order given, and drawn in one call when something that
// could change their picture comes: another kind of primitive, a change of
// matrix or state, a clear, or flush.
class FixedPipeline
{
public:
    explicit FixedPipeline(Renderer &renderer);

    void matrixMode(GLenum mode);
    void loadIdentity();
    // Multiplies onto the current matrix, as glMultMatrix does.
    void multiply(const Matrix &transform);
    const Matrix &matrix(GLenum mode) const;

    void colour(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
    void begin(GLenum mode);
    void vertex(double x, double y, double z);
    void end();

    void clear(GLbitfield mask);
    void enable(GLenum capability);
    void blendFunc(GLenum source, GLenum destination);
    void flush();
    // At the swap: the frame's last batch drawn, and the frame ended.
    void endFrame();

private:
    Matrix &current();
    void drawBatch();

    Renderer &renderer;
    Matrix modelView;
    Matrix projection;
    GLenum matrixModeNow;
    std::array<GLubyte, 4> colourNow;

    // The primitive between begin and end: its mode (0 outside), how many
    // vertices it has had, and the ones a line loop still needs to close.
    GLenum primitive;
    std::size_t primitiveCount;
    bool drawing;
    std::array<Vertex, 2> held;

    GLenum batchMode;
    std::vector<Vertex> batch;
};

// Called for every corner the program gives, some 110,000 a frame: inline in
// each GL call.
inline void FixedPipeline::colour(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    colourNow = {r, g, b, a};
}

inline void FixedPipeline::vertex(double x, double y, double z)
{
    const Vertex v{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                   colourNow[0],          colourNow[1],          colourNow[2],
                   colourNow[3]};
    if (primitive == GL_QUADS) {
        batch.push_back(v);
    } else if (primitive == GL_LINE_LOOP) {
        if (primitiveCount == 0) {
            held[0] = v;
        } else {
            batch.push_back(held[1]);
            batch.push_back(v);
        }
        held[1] = v;
    }
    ++primitiveCount;
}

#endif
