// What each place in a frame last uploaded, so that an unchanged batch is not uploaded again.
#ifndef CUBARIUM_WEB_DRAWN_BATCHES_H
#define CUBARIUM_WEB_DRAWN_BATCHES_H

#include "renderer.h"

#include <cstddef>
#include <vector>

// The vertices that each draw of a frame last handed to the GPU, by the
// draw's place in its frame. The program draws the same cubes frame after
// frame until the next generation, turned only by the matrices: a draw whose
// vertices its place already holds needs no upload.
class DrawnBatches
{
public:
    struct Place {
        std::size_t index;
        bool changed;
    };

    void startFrame();
    // The next draw's place, and whether its vertices differ from the ones
    // held there; if they do, the place holds them from now on.
    Place take(const Vertex *vertices, std::size_t count);
    // After a lost context nothing is held on the GPU any more.
    void forget();

private:
    std::vector<std::vector<Vertex>> held;
    std::size_t next = 0;
};

#endif
