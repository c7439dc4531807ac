// The renderer that outlives a lost GL context: the one place where the layer handles a loss.
#ifndef CUBARIUM_WEB_RESTORING_RENDERER_H
#define CUBARIUM_WEB_RESTORING_RENDERER_H

#include "renderer.h"

#include <GL/gl.h>
#include <string>
#include <vector>

// A renderer over a GL context that the browser may take away at any time
// and give back later, emptied of everything made in it. It keeps the state
// the program set, and when the context comes back makes its objects again
// and sets that state anew, so that the next frame looks as it would have.
// While the context is lost no frame is drawn. The context's side, what
// draws and what it draws with, is a subclass's: WebGL in the page
// (WebGlRenderer), a double in the tests.
class RestoringRenderer : public Renderer
{
public:
    bool startFrame() final;
    void enable(GLenum capability) final;
    void blendFunc(GLenum source, GLenum destination) final;

protected:
    // Makes the context's objects: for the subclass to call once it is made;
    // made again each time the context comes back. Objects that cannot be
    // made leave nothing to draw with, and the program fails, unless the
    // context was lost meanwhile: that fails every build, which is made good
    // when the context comes back, however soon.
    void makeObjects();

    virtual bool contextLost() = 0;
    // Makes the objects the draws use, forgetting any of a lost context, and
    // says why they could not be made, or nothing.
    virtual std::string build() = 0;
    virtual void applyEnable(GLenum capability) = 0;
    virtual void applyBlendFunc(GLenum source, GLenum destination) = 0;
    // Tells the page that the picture is back.
    virtual void restored() = 0;
    // Stops the program, saying why.
    virtual void fail(const std::string &why) = 0;

private:
    bool wasLost = false;
    std::vector<GLenum> enabled;
    bool blendSet = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
};

#endif
