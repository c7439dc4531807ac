// The renderer that outlives a lost GL context: the one place where the layer handles a loss.
#include "restoring_renderer.h"

#include <algorithm>

void RestoringRenderer::makeObjects()
{
    const std::string failure = build();
    wasLost = contextLost();
    if (!failure.empty() && !wasLost) {
        fail(failure);
    }
}

bool RestoringRenderer::startFrame()
{
    if (contextLost()) {
        wasLost = true;
        return false;
    }
    if (!wasLost) {
        return true;
    }
    makeObjects();
    if (wasLost) {
        return false;
    }
    for (const GLenum capability : enabled) {
        applyEnable(capability);
    }
    if (blendSet) {
        applyBlendFunc(blendSource, blendDestination);
    }
    restored();
    return true;
}

void RestoringRenderer::enable(GLenum capability)
{
    if (std::find(enabled.begin(), enabled.end(), capability) == enabled.end()) {
        enabled.push_back(capability);
    }
    applyEnable(capability);
}

void RestoringRenderer::blendFunc(GLenum source, GLenum destination)
{
    blendSet = true;
    blendSource = source;
    blendDestination = destination;
    applyBlendFunc(source, destination);
}
