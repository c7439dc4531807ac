// The renderer that outlives a lost GL context and draws no frame that repeats the last.
#include "restoring_renderer.h"

#include <algorithm>

void RestoringRenderer::makeObjects()
{
    const std::string failure = build();
    wasLost = contextLost();
    pictureKept = false;
    drawn.forget();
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

void RestoringRenderer::clear(GLbitfield mask)
{
    frameSize = fitBuffer();
    frameClear = mask;
    drawn.startFrame();
    frameOpen = true;
    holdingBack = pictureKept && frameSize == shownSize && mask == shownClear;
    if (!holdingBack) {
        applyClear(mask);
    }
}

void RestoringRenderer::draw(GLenum mode, const Vertex *vertices, std::size_t count,
                             const Matrix &projectionTimesModelView)
{
    const DrawnBatches::Place place = drawn.take(mode, vertices, count, projectionTimesModelView);
    if (holdingBack) {
        if (place.repeated) {
            return;
        }
        issueHeldBack(place.index);
    }
    applyDraw(drawn.at(place.index), place.index, place.changed);
}

// The draws held back repeat the last frame's: their places' buffers hold
// their vertices already.
void RestoringRenderer::issueHeldBack(std::size_t draws)
{
    holdingBack = false;
    applyClear(frameClear);
    for (std::size_t place = 0; place < draws; ++place) {
        applyDraw(drawn.at(place), place, false);
    }
}

void RestoringRenderer::endFrame()
{
    if (holdingBack && !drawn.repeatsLastFrame()) {
        issueHeldBack(drawn.taken());
    }
    if (!holdingBack) {
        pictureKept = !stateChangedInFrame;
        shownSize = frameSize;
        shownClear = frameClear;
    }
    holdingBack = false;
    frameOpen = false;
    stateChangedInFrame = false;
    drawn.endFrame();
}

// A frame drawn in part before the change and in part after it cannot be
// repeated by the next, drawn all after it.
void RestoringRenderer::stateChanges()
{
    if (holdingBack) {
        issueHeldBack(drawn.taken());
    }
    pictureKept = false;
    stateChangedInFrame = frameOpen;
}

void RestoringRenderer::enable(GLenum capability)
{
    stateChanges();
    if (std::find(enabled.begin(), enabled.end(), capability) == enabled.end()) {
        enabled.push_back(capability);
    }
    applyEnable(capability);
}

void RestoringRenderer::blendFunc(GLenum source, GLenum destination)
{
    stateChanges();
    blendSet = true;
    blendSource = source;
    blendDestination = destination;
    applyBlendFunc(source, destination);
}
