// The renderer that outlives a lost GL context.
#include "graphics_device.h"

#include <algorithm>

// Forwards drawing to the device while recording each enabled capability and the latest blend
// function, so that both can be replayed on a rebuilt context. The constructor builds the device's
// objects at once. After that only startFrame looks for a loss: it refuses frames while the
// context is away, and on the first frame after its return rebuilds, replays and then reports.
RestoringRenderer::RestoringRenderer(GraphicsDevice &device)
    : device(device), wasLost(false), blendSet(false), blendSource(GL_ONE),
      blendDestination(GL_ZERO)
{
    device.build();
}

bool RestoringRenderer::startFrame()
{
    if (device.lost()) {
        wasLost = true;
        return false;
    }
    if (wasLost) {
        wasLost = false;
        device.build();
        for (const GLenum capability : enabled) {
            device.enable(capability);
        }
        if (blendSet) {
            device.blendFunc(blendSource, blendDestination);
        }
        device.restored();
    }
    return true;
}

void RestoringRenderer::clear(GLbitfield mask)
{
    device.clear(mask);
}

void RestoringRenderer::enable(GLenum capability)
{
    // Each capability is recorded once, so enabling the same one every frame does not lengthen the
    // replay.
    if (std::find(enabled.begin(), enabled.end(), capability) == enabled.end()) {
        enabled.push_back(capability);
    }
    device.enable(capability);
}

void RestoringRenderer::blendFunc(GLenum source, GLenum destination)
{
    blendSet = true;
    blendSource = source;
    blendDestination = destination;
    device.blendFunc(source, destination);
}

void RestoringRenderer::draw(GLenum mode, const Vertex *vertices, std::size_t count,
                             const Matrix &projectionTimesModelView)
{
    device.draw(mode, vertices, count, projectionTimesModelView);
}
