// What each draw of a frame last drew: no upload of an unchanged batch, no repeated frame.
#ifndef CUBARIUM_WEB_DRAWN_BATCHES_H
#define CUBARIUM_WEB_DRAWN_BATCHES_H

#include "matrix.h"
#include "renderer.h"

#include <GL/gl.h>
#include <cstddef>
#include <vector>

// The draws of a frame by their place in it, as the last frames made them.
// The program draws the same cubes frame after frame until the next
// generation, turned only by the matrices: a draw whose vertices its place
// already holds needs no upload; and when neither the cells nor the view
// moved, a frame repeats the last one draw for draw.
class DrawnBatches
{
public:
    struct Batch {
        GLenum mode;
        Matrix transform;
        std::vector<Vertex> vertices;
    };
    struct Place {
        std::size_t index;
        // Its vertices differ from the ones the place held: they need an upload.
        bool changed;
        // The same draw, mode, matrix and vertices, as the last frame made there.
        bool repeated;
    };

    void startFrame();
    // The next draw's place, and how it compares with what the place held;
    // the place holds this draw from now on.
    Place take(GLenum mode, const Vertex *vertices, std::size_t count, const Matrix &transform);
    // The draw at a place taken in this frame.
    const Batch &at(std::size_t index) const { return held[index]; }
    std::size_t taken() const { return next; }
    // Whether this frame, so far, has repeated the last one draw for draw and
    // has as many draws.
    bool repeatsLastFrame() const;
    void endFrame();
    // After a lost context nothing is held on the GPU any more.
    void forget();

private:
    std::vector<Batch> held;
    std::size_t next = 0;
    std::size_t lastFrameDraws = 0;
    bool allRepeated = true;
};

#endif
